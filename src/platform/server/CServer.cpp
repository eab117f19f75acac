/*
 * Sets up a server with its parts and makes the objects that belong to it. Object ids come from
 * one counter and are checked against the repository before they are handed out. MakeObject turns
 * a type number into an object of the matching class but does not file it, which is left to the
 * caller. System folders are kept by number, so repeated requests for one number share a folder.
 */
#include "platform/server/CServer.h"

#include "platform/server/CAttribute.h"
#include "platform/server/CAutostyle.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CProjectServices.h"
#include "platform/server/CReport.h"
#include "platform/server/CSearch.h"
#include "platform/server/CServerObjectCollection.h"
#include "platform/server/CFolder.h"
#include "platform/server/CServerSession.h"
#include "platform/server/CTemplate.h"
#include "platform/server/CTemplateSource.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

std::shared_ptr<CServer> CServer::Create() {
    // The constructor is private, out of reach of make_shared. The shared_ptr must exist before
    // the repository and the format factory are made, as both are given it.
    std::shared_ptr<CServer> server(new CServer());
    server->objects_ = std::make_shared<CObjectSource>(server);
    server->project_ = std::make_shared<CProjectServices>();
    server->formats_ = std::make_shared<CFormatFactory>(server);
    return server;
}

std::shared_ptr<IServerSession> CServer::NewSession() {
    return std::make_shared<CServerSession>(shared_from_this());
}

std::string CServer::NewObjectID() {
    // Counted aside, so that a refusal leaves the counter where it stood.
    uint64_t number = lastObject_;
    std::string id;
    // With the counter at 7 and the id of number 8 already taken by an object added under a given
    // id, the loop goes on to 9, and 9 is what the counter keeps.
    do {
        // Tested before the increment, so kLastIssuedNumber itself can still be issued.
        if (number >= kLastIssuedNumber) RefuseIssue("object id", "the server");
        id = IssuedText(++number);
    } while (objects_->Find(id));
    lastObject_ = number;
    return id;
}

std::shared_ptr<CServerObject> CServer::MakeObject(int32_t type, std::string id) {
    // Weak, because the server holds its objects through the repository and a shared pointer back
    // would keep both alive for good.
    auto self = weak_from_this();
    switch (type) {
        case kTypeReport: return std::make_shared<CReport>(self, std::move(id));
        case kTypeAttribute: return std::make_shared<CAttribute>(self, std::move(id));
        case kTypeDocument: return CDocumentDefinition::Create(self, std::move(id));
        case kTypeFormat: return std::make_shared<CFormatObject>(self, std::move(id));
        case kTypeTemplate: return std::make_shared<CTemplate>(self, std::move(id));
        case kTypeAutostyle: return std::make_shared<CAutostyle>(self, std::move(id));
        case kTypeSearch: return std::make_shared<CSearch>(self, std::move(id));
        case kTypeObjectCollection: return std::make_shared<CServerObjectCollection>(self, std::move(id));
        case kTypeMetric: return std::make_shared<CTemplateSource<ITemplateUnit>>(self, std::move(id), type);
        case kTypeConsolidation:
            return std::make_shared<CTemplateSource<ITemplateSourceMetric>>(self, std::move(id), type);
        case kTypeCustomGroup:
            return std::make_shared<CTemplateSource<ITemplateSourceCustom>>(self, std::move(id), type);
        // An unlisted type is not refused: the plain object keeps its number, as the objects of
        // forms (kTypeForm) do.
        default: return std::make_shared<CServerObject>(self, std::move(id), type);
    }
}

std::shared_ptr<CFolder> CServer::SystemFolder(int32_t folderId) {
    // A new number gets a null entry here, which the next line fills through the reference.
    auto& folder = systemFolders_[folderId];
    if (!folder) folder = std::make_shared<CFolder>();
    return folder;
}

std::shared_ptr<CFolder> CServer::FindSystemFolder(int32_t folderId) const {
    const auto found = systemFolders_.find(folderId);
    return found == systemFolders_.end() ? nullptr : found->second;
}

}  // namespace rw::server
