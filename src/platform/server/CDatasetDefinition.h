#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/server/InlineKey.h"
#include "platform/server/OrderedChildren.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw::server {

class CDerivedMetric;

// One dataset entry: the report it stands for and the metrics the document derives from it.
class CDatasetDefinition : public IDatasetDefinition, public OrderedSlot {
public:
    explicit CDatasetDefinition(std::shared_ptr<IServerObject> report)
        : report_(std::move(report)), reportId_(report_ ? report_->ID() : std::string()) {}
    // For a report whose ID the caller has at hand: the report is not asked for a copy.
    CDatasetDefinition(std::shared_ptr<IServerObject> report, std::string_view reportId)
        : report_(std::move(report)), reportId_(reportId) {}
    std::shared_ptr<IServerObject> Report() const override { return report_; }
    // Whether there is a report, without a reference taken to it.
    bool HasReport() const { return report_ != nullptr; }
    // The report's ID, kept so that finding an entry by it copies nothing; empty without a report.
    std::string_view ReportID() const { return reportId_.View(); }
    // The derived metrics in order, each as an IDerivedMetricEntry.
    std::vector<std::shared_ptr<ITemplateUnit>> DerivedMetrics() const override;

    std::vector<std::shared_ptr<CDerivedMetric>>& Metrics() { return metrics_; }
    const std::vector<std::shared_ptr<CDerivedMetric>>& Metrics() const { return metrics_; }

private:
    std::shared_ptr<IServerObject> report_;
    InlineKey reportId_;
    std::vector<std::shared_ptr<CDerivedMetric>> metrics_;
};

}  // namespace rw::server
