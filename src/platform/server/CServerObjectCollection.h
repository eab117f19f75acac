#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/server/CServerObject.h"
#include "reportwriting/server/ISearch.h"

namespace rw::server {

// A collection of server objects (type 40) the library fills; never kept in the repository.
class CServerObjectCollection : public CServerObject, public IServerObjectCollection {
public:
    CServerObjectCollection(std::weak_ptr<CServer> server, std::string id);

    void Add(const std::shared_ptr<IServerObject>& object, int32_t reserved) override;
    int32_t Count() override { return static_cast<int32_t>(objects_.size()); }
    std::shared_ptr<IServerObject> Item(int32_t position) override;

private:
    std::vector<std::shared_ptr<IServerObject>> objects_;
};

}  // namespace rw::server
