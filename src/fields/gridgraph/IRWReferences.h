#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fields/gridgraph/IRWReference.h"
#include "reportwriting/IUnknown.h"

namespace rw {

// One cluster of the reference registry: references in order.
class IRWReferenceCluster : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    // The reference at a 1-based position; raises 9 outside 1..Count.
    virtual std::shared_ptr<IRWReference> Item(int32_t position) const = 0;
};

// What the property-set procedures use of the document's reference registry (CRWReferences).
class IRWReferences : public virtual IUnknown {
public:
    // Appends the reference to the cluster its ClusterID names, making the cluster when absent;
    // keyed by TargetObjectID when that is not empty. A target already keyed in the cluster
    // raises the duplicate-key error (457) and adds nothing.
    virtual void Add(const std::shared_ptr<IRWReference>& reference) = 0;
    // The live cluster under that key (compared without regard to case); null when there is none.
    virtual std::shared_ptr<IRWReferenceCluster> GetCluster(const std::string& key) = 0;
};

}  // namespace rw
