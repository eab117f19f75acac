#include "platform/server/CTemplate.h"

#include "platform/server/CReportTemplate.h"

namespace rw::server {

CTemplate::CTemplate(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeTemplate) {}

std::vector<std::shared_ptr<ITemplateUnitEntry>> CTemplate::Units() { return CReportTemplate(state_.units).Units(); }

}  // namespace rw::server
