/*
 * Answers a session's callers from two sources. The services are made with the session and belong
 * to it alone, while the repository, system folders and autostyle kind are read from the server,
 * so all sessions of one server share them.
 */
#include "platform/server/CServerSession.h"

#include "platform/server/CFolder.h"
#include "platform/server/CInstanceService.h"
#include "platform/server/CManipulatorFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CReportDefinitionService.h"
#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CServerSession::CServerSession(std::shared_ptr<CServer> server)
    : server_(std::move(server)),
      instances_(std::make_shared<CInstanceService>()),
      manipulators_(std::make_shared<CManipulatorFactory>()),
      reports_(std::make_shared<CReportDefinitionService>()) {}

UnknownPtr CServerSession::GetService(int32_t kind) {
    switch (kind) {
        case kInstanceService: return instances_;
        case kManipulatorFactory: return manipulators_;
        // The report definition service has no number here; it is reached through
        // ReportDefinitionService.
        default: Fail(failures::InvalidArgument, "The session has no service " + std::to_string(kind));
    }
}

std::shared_ptr<IObjectSource> CServerSession::ObjectSource() { return server_->Objects(); }

std::shared_ptr<IReportDefinition> CServerSession::ReportDefinitionService() { return reports_; }

// Looks the folder up without making it, so a number the server has no folder for gives null.
std::shared_ptr<IFolder> CServerSession::SystemFolder(int32_t folderId) { return server_->FindSystemFolder(folderId); }

int32_t CServerSession::Kind() { return server_->AutostyleKind(); }

}  // namespace rw::server
