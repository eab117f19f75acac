/*
 * Wraps the derived metrics of a dataset in stored order. Each call makes new entry objects, so
 * entries from two calls must not be compared by pointer.
 */
#include "platform/server/CDatasetDefinition.h"

#include "platform/server/CDerivedMetric.h"
#include "platform/server/CDerivedMetricEntry.h"

namespace rw::server {

std::vector<std::shared_ptr<ITemplateUnit>> CDatasetDefinition::DerivedMetrics() const {
    std::vector<std::shared_ptr<ITemplateUnit>> units;
    units.reserve(metrics_.size());
    for (const auto& metric : metrics_) units.push_back(std::make_shared<CDerivedMetricEntry>(metric));
    return units;
}

}  // namespace rw::server
