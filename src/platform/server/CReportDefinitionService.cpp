/*
 * Wraps a report in a new instance that shares ownership of it, ignoring the other three
 * arguments.
 */
#include "platform/server/CReportDefinitionService.h"

#include "platform/server/CReportInstance.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IReportInstance> CReportDefinitionService::NewInstance(
    const std::shared_ptr<IServerObject>& dataSource, const UnknownPtr&, int32_t,
    const std::shared_ptr<IFolder>&) {
    auto report = std::dynamic_pointer_cast<CReport>(dataSource);
    // The cast also gives null for a null source, so one test covers both.
    if (!report || report->Deleted()) Fail(failures::InvalidArgument, "The data source is not a report");
    return std::make_shared<CReportInstance>(std::move(report));
}

}  // namespace rw::server
