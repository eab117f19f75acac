#include "platform/server/CReport.h"

#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

CReport::CReport(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeReport) {}

std::shared_ptr<CElementSource> CReport::WorkingSetForms(const std::string& attributeId) {
    auto& forms = workingSet_[attributeId];
    if (!forms) {
        forms = std::make_shared<CElementSource>();
        attributes_.push_back(attributeId);
    }
    return forms;
}

std::shared_ptr<CElementSource> CReport::FindWorkingSetForms(const std::string& attributeId) const {
    const auto found = workingSet_.find(attributeId);
    return found == workingSet_.end() ? nullptr : found->second;
}

}  // namespace rw::server
