/*
 * Keeps a report's working set in containers that must move together: objects and aliases share
 * one index, and a map from object ID leads back to it. Attribute forms are held apart, by
 * attribute ID. Each template request builds a new template from the objects as they then stand,
 * less those left off.
 */
#include "platform/server/CReport.h"

#include "platform/server/CObjectSource.h"
#include "platform/server/CReportTemplate.h"
#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

CReport::CReport(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeReport) {}

std::shared_ptr<CElementSource> CReport::WorkingSetForms(const std::string& attributeId) {
    // Indexing the map leaves a null entry for a new ID, and that null marks first use, so each
    // attribute enters the ordered list once.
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

void CReport::AddWorkingSetObject(std::shared_ptr<IServerObject> object, std::string alias) {
    if (!object) Fail(failures::InvalidArgument, "No object was given");
    // The size before the push is the index the object will take: with two objects held, a new ID
    // maps to 2. A repeated ID returns before either vector grows, which keeps objects and aliases
    // aligned.
    if (!positions_.emplace(object->ID(), objects_.size()).second) return;
    objects_.push_back(std::move(object));
    aliases_.push_back(std::move(alias));
}

std::optional<std::size_t> CReport::FindObject(const std::string& objectId) const {
    const auto found = positions_.find(objectId);
    if (found == positions_.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<IReportTemplate> CReport::Template() {
    CheckAlive();
    if (offTemplate_.empty()) return std::make_shared<CReportTemplate>(objects_);
    std::vector<std::shared_ptr<IServerObject>> shown;
    for (const auto& object : objects_)
        if (offTemplate_.count(object->ID()) == 0) shown.push_back(object);
    return std::make_shared<CReportTemplate>(shown);
}

std::shared_ptr<IServerObject> CReport::ServerObject() {
    // Looks itself up by ID, so a report its server's repository does not find fails here.
    auto own = Server()->Objects()->Find(ID());
    if (!own) Fail(failures::ObjectNotFound, "Report " + ID() + " is not on its server");
    return own;
}

int32_t CReport::ViewMode() {
    CheckAlive();
    return viewMode_;
}

}  // namespace rw::server
