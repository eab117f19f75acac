#pragma once

#include <memory>

#include "reportwriting/server/IDerivedMetricEntry.h"

namespace rw::server {

class CDerivedMetric;

// A derived metric of a dataset entry as the entry hands it out: a template unit of the metric,
// with its formula as expression.
class CDerivedMetricEntry : public IDerivedMetricEntry {
public:
    explicit CDerivedMetricEntry(std::shared_ptr<CDerivedMetric> metric) : metric_(std::move(metric)) {}

    std::shared_ptr<IServerObject> Object() const override;
    std::shared_ptr<IExpression> Expression() override;
    bool AggregateFromBase() override;

private:
    std::shared_ptr<CDerivedMetric> metric_;
};

}  // namespace rw::server
