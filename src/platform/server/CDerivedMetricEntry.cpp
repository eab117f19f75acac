#include "platform/server/CDerivedMetricEntry.h"

#include "platform/server/CDerivedMetric.h"

namespace rw::server {

namespace {

// The metric's formula, read when asked, so that it follows the metric's updates.
class CMetricExpression : public IExpression {
public:
    explicit CMetricExpression(std::shared_ptr<CDerivedMetric> metric) : metric_(std::move(metric)) {}
    std::string Text(bool) override { return metric_->Formula(); }

private:
    std::shared_ptr<CDerivedMetric> metric_;
};

}  // namespace

std::shared_ptr<IServerObject> CDerivedMetricEntry::Object() const { return metric_; }

std::shared_ptr<IExpression> CDerivedMetricEntry::Expression() { return std::make_shared<CMetricExpression>(metric_); }

bool CDerivedMetricEntry::AggregateFromBase() { return metric_->Summary(); }

}  // namespace rw::server
