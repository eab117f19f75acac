#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// The metrics a document derives from one of its datasets. The edits answer 1 done, 2 cancelled
// or not applicable (nothing changed), 3 failed with `errorInfo`; none raises.
class IZEPRWDerivedMetrics : public virtual IUnknown {
public:
    // Lets the user define a new derived metric in the derived-metric editor. `reserved` is not
    // used.
    virtual RWStatus Add(const Variant& reserved, ErrorInfoPtr& errorInfo) = 0;
    // Adds the summary (function `functionCode`: 12 Sum … 34 Geomean) of the dataset's metric
    // `metricId`; 2 for another code or a metric the dataset does not know.
    virtual RWStatus AddSummaryMetric(int32_t functionCode, const std::string& metricId,
                                      ErrorInfoPtr& errorInfo) = 0;
    // 0 when the dataset's entry cannot be read (the failure reported).
    virtual int32_t Count() = 0;
    // Lets the user change the derived metric `metricId` in the editor; 2 when nothing changed,
    // 3 for an ID the dataset does not have.
    virtual RWStatus Edit(const std::string& metricId, ErrorInfoPtr& errorInfo) = 0;
    // The derived metric at a 1-based position (a number) or with that ID (a text); null, the
    // failure reported, when there is none.
    virtual std::shared_ptr<ITemplateUnit> Item(const Variant& index) = 0;
    // 3 for an ID the dataset does not have.
    virtual RWStatus Remove(const std::string& metricId, ErrorInfoPtr& errorInfo) = 0;
};

}  // namespace rw
