/*
 * Declares a factory that adds no state of its own: each call gives a separate instance, so two
 * instances of one report keep separate alias cursors.
 */
#pragma once

#include <memory>

#include "reportwriting/server/IServerSession.h"

namespace rw::server {

// Makes report instances from the server's reports.
class CReportDefinitionService : public IReportDefinition {
public:
    std::shared_ptr<IReportInstance> NewInstance(const std::shared_ptr<IServerObject>& dataSource,
                                                 const UnknownPtr& reserved, int32_t flags,
                                                 const std::shared_ptr<IFolder>& folder) override;
};

}  // namespace rw::server
