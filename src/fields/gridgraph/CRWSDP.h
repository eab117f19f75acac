#pragma once

#include <cstdint>
#include <string>

#include "fields/gridgraph/IRWReference.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// A secondary-data-provider reference: the referring grid/graph takes data from the target.
class CRWSDP : public IRWReference {
public:
    // Refers to a target known so far only by its server node key; FinalizeLoad gives it the ID.
    // Status 1.
    void Construct1(const std::string& referringID, const std::string& targetNodeKey,
                    ErrorInfoPtr& errorInfo, RWStatus& status);
    // Refers to a target known by its object ID. Status 1.
    void Construct2(const std::string& referringID, const std::string& targetID,
                    ErrorInfoPtr& errorInfo, RWStatus& status);

    std::string ClusterID() const override;
    std::string COMTargetNodeKey() const override { return targetNodeKey_; }
    void FinalizeLoad(const std::string& targetObjectID) override;
    int32_t ReferenceProperty() const override { return kProperty; }
    // The registry has already dropped it; the provider keeps nothing else to undo.
    void ReferenceRemoved(CRWDocument&) override {}
    std::string ReferringObjectID() const override { return referringID_; }
    std::string TargetObjectID() const override { return targetID_; }

    static constexpr int32_t kProperty = 122;

private:
    std::string referringID_;
    std::string targetNodeKey_;
    std::string targetID_;
};

}  // namespace rw
