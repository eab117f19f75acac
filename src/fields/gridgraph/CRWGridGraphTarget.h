#pragma once

#include <cstdint>
#include <string>

#include "fields/gridgraph/IRWReference.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// A field a grid/graph acts on when one of its units (an attribute, a custom group, a
// consolidation, or the metrics) is used as a selector. Its cluster is "<grid/graph ID>,<unit>".
class CRWGridGraphTarget : public IRWReference {
public:
    // Refers from the grid/graph to the target field, by its ID when one is given, else by the
    // field's node found from `targetNodeKey` (a node under it: a control's group-by section is
    // passed over on the way up). A unit of "" is the metrics. A key no definition tree holds
    // leaves the target unknown (status 1); a failing lookup, or a node that is neither a field's
    // nor a group-by section, answers status 3 with `errorInfo`.
    void Construct(CRWDocument& document, const std::string& referringID, const std::string& unit,
                   const std::string& targetID, const std::string& targetNodeKey, ErrorInfoPtr& errorInfo,
                   RWStatus& status);
    void ConstructByTargetID(CRWDocument& document, const std::string& referringID, const std::string& unit,
                             const std::string& targetID, ErrorInfoPtr& errorInfo, RWStatus& status);
    void ConstructByNodeKey(CRWDocument& document, const std::string& referringID, const std::string& unit,
                            const std::string& targetNodeKey, ErrorInfoPtr& errorInfo, RWStatus& status);
    const std::string& TargetID() const { return targetID_; }
    const std::string& Unit() const { return unit_; }

    std::string ClusterID() const override { return referringID_ + "," + unit_; }
    std::string COMTargetNodeKey() const override { return targetNodeKey_; }
    void FinalizeLoad(const std::string& targetObjectID) override;
    int32_t ReferenceProperty() const override { return kProperty; }
    void ReferenceRemoved(CRWDocument&) override {}
    std::string ReferringObjectID() const override { return referringID_; }
    std::string TargetObjectID() const override { return targetID_; }

    static constexpr int32_t kProperty = 135;
    // The unit standing for the metrics, and what a caller's "" means.
    static constexpr const char* kMetrics = "Metrics";

private:
    std::string referringID_;
    std::string unit_;
    std::string targetID_;
    std::string targetNodeKey_;
};

}  // namespace rw
