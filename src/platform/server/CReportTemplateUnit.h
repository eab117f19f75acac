#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::server {

// One unit of a report's template: an attribute (1), metrics (3), custom group (4) or
// consolidation (5) unit. It is its own details, so it answers the face of every kind; only the
// face of its own kind gives anything.
class CReportTemplateUnit : public ITemplateUnitEntry,
                            public ITemplateAttributeUnit,
                            public ITemplateCustomGroupUnit,
                            public ITemplateConsolidationUnit,
                            public ITemplateMetricsUnit,
                            public ICustomGroup,
                            public IConsolidation,
                            public std::enable_shared_from_this<CReportTemplateUnit> {
public:
    CReportTemplateUnit(int32_t unitType, std::vector<std::shared_ptr<IServerObject>> objects)
        : unitType_(unitType), objects_(std::move(objects)) {}

    int32_t UnitType() const override { return unitType_; }
    UnknownPtr Details() override { return shared_from_this(); }
    std::shared_ptr<IAttribute> Attribute() override {
        return unitType_ == 1 ? std::dynamic_pointer_cast<IAttribute>(objects_.front()) : nullptr;
    }
    std::shared_ptr<ICustomGroup> CustomGroup() override {
        return unitType_ == 4 ? shared_from_this() : nullptr;
    }
    std::shared_ptr<IConsolidation> Consolidation() override {
        return unitType_ == 5 ? shared_from_this() : nullptr;
    }
    std::vector<std::shared_ptr<IServerObject>> TemplateMetrics() override {
        return unitType_ == 3 ? objects_ : std::vector<std::shared_ptr<IServerObject>>{};
    }
    // The custom group or consolidation the unit stands for.
    std::shared_ptr<IServerObject> Info() override { return objects_.front(); }

private:
    int32_t unitType_;
    std::vector<std::shared_ptr<IServerObject>> objects_;  // one object; the metrics of unit 3
};

}  // namespace rw::server
