#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/CElementSource.h"
#include "platform/server/CServerObject.h"

namespace rw::server {

// A report (type 3), used by documents as a dataset. Its working set lists, per attribute, the
// forms the report uses.
class CReport : public CServerObject {
public:
    CReport(std::weak_ptr<CServer> server, std::string id);

    // The working-set forms of the attribute of that ID, made empty on first use.
    std::shared_ptr<CElementSource> WorkingSetForms(const std::string& attributeId);
    // Null when the working set uses no form of that attribute.
    std::shared_ptr<CElementSource> FindWorkingSetForms(const std::string& attributeId) const;
    // Attribute IDs in the order their forms were first listed.
    const std::vector<std::string>& WorkingSetAttributes() const { return attributes_; }

private:
    std::vector<std::string> attributes_;
    std::unordered_map<std::string, std::shared_ptr<CElementSource>> workingSet_;
};

}  // namespace rw::server
