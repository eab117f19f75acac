/*
 * Turns a flat list of working-set objects into template units in one pass. Metrics are gathered
 * aside and put in at the end as a single unit, while other objects with a unit type each get
 * their own at once.
 */
#include "platform/server/CReportTemplate.h"

#include "platform/server/CReportTemplateUnit.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

int32_t TemplateUnitTypeOf(int32_t objectType) {
    switch (objectType) {
        case kTypeAttribute: return 1;
        case kTypeMetric: return 3;
        case kTypeCustomGroup: return 4;
        case kTypeConsolidation: return 5;
        default: return 0;
    }
}

CReportTemplate::CReportTemplate(const std::vector<std::shared_ptr<IServerObject>>& objects) {
    std::vector<std::shared_ptr<IServerObject>> metrics;
    std::size_t metricsAt = 0;
    for (const auto& object : objects) {
        const int32_t unitType = TemplateUnitTypeOf(object->Type());
        if (unitType == 3) {
            if (metrics.empty()) metricsAt = units_.size();
            metrics.push_back(object);
        } else if (unitType != 0) {
            units_.push_back(std::make_shared<CReportTemplateUnit>(unitType, std::vector{object}));
        }
    }
    if (!metrics.empty()) {
        // For attribute, metric, custom group, metric, metricsAt is 1 and units_ holds two units
        // here; inserting at 1 gives attribute, metrics, custom group.
        units_.insert(units_.begin() + static_cast<std::ptrdiff_t>(metricsAt),
                      std::make_shared<CReportTemplateUnit>(3, std::move(metrics)));
    }
}

}  // namespace rw::server
