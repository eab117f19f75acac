/*
 * Hands server, ID and the metric type to the base, and keeps the formula and summary flag in the
 * metric itself.
 */
#include "platform/server/CDerivedMetric.h"

#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

CDerivedMetric::CDerivedMetric(std::weak_ptr<CServer> server, std::string id, std::string formula,
                               bool summary)
    : CTemplateSource(std::move(server), std::move(id), kTypeMetric),
      formula_(std::move(formula)),
      summary_(summary) {}

}  // namespace rw::server
