#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // Shows the provider again, as a logged and notified change, once no widget grid/graph uses
    // it any more. A provider the document no longer holds, or one never resolved, is passed
    // over. A failing change raises to the registry's caller.
    void ReferenceRemoved(CRWDocument& document) override;
    std::string ReferringObjectID() const override { return referringID_; }
    std::string TargetObjectID() const override { return targetID_; }

    static constexpr int32_t kProperty = 122;

    // Replaces the providers of the widget grid/graph `referringID` by `providerIDs`, in that
    // order: the old ones go first (each shown again unless another widget still uses it), then
    // each new one is added and hidden. A provider named twice raises 457 after the ones before
    // it were added; a failing change raises.
    static void ReplaceProviders(CRWDocument& document, const std::string& referringID,
                                 const std::vector<std::string>& providerIDs);

private:
    std::string referringID_;
    std::string targetNodeKey_;
    std::string targetID_;
};

}  // namespace rw
