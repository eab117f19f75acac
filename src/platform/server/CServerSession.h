/*
 * Declares the session, which joins three interfaces in one object: the services, the system
 * folders and the autostyle source.
 */
#pragma once

#include <memory>

#include "reportwriting/server/IDocumentManipulator.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ISearch.h"

namespace rw::server {

class CServer;

// A session on the in-memory server; it keeps the server alive.
class CServerSession : public IServerSession, public ISystemFolders, public IAutostyleSource {
public:
    explicit CServerSession(std::shared_ptr<CServer> server);
    std::shared_ptr<IFolder> SystemFolder(int32_t folderId) override;
    int32_t Kind() override;

    UnknownPtr GetService(int32_t kind) override;
    std::shared_ptr<IObjectSource> ObjectSource() override;
    std::shared_ptr<IReportDefinition> ReportDefinitionService() override;

private:
    // Shared ownership makes no cycle, since the server keeps no pointer to its sessions.
    std::shared_ptr<CServer> server_;
    // The three services are set in the constructor and not replaced, so repeated requests get the
    // same objects.
    std::shared_ptr<IInstanceService> instances_;
    std::shared_ptr<IManipulatorFactory> manipulators_;
    std::shared_ptr<IReportDefinition> reports_;
};

}  // namespace rw::server
