#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/server/CFolder.h"
#include "platform/server/CServerObject.h"
#include "reportwriting/server/ISearch.h"

namespace rw::server {

// A search of the repository (type 39). It is made by the object source but never kept in the
// repository, so a store file never holds one. It walks the repository once per Execute.
class CSearch : public CServerObject, public ISearch {
public:
    CSearch(std::weak_ptr<CServer> server, std::string id);

    void AddType(int32_t typeOrSubtype) override;
    void SetNamePattern(const std::string& name) override;
    std::vector<std::shared_ptr<IServerObject>> Execute() override;
    void SetFolder(const std::shared_ptr<IFolder>& folder) override;
    void SetOption(int32_t option) override { options_.push_back(option); }
    const std::vector<int32_t>& Options() const { return options_; }

private:
    bool Finds(const CServerObject& object) const;

    std::vector<int32_t> types_;
    std::optional<std::string> name_;
    std::shared_ptr<CFolder> folder_;
    std::vector<int32_t> options_;
};

}  // namespace rw::server
