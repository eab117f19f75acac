#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

class CRWDocument;

// A reference from one field to another, kept in the document's reference registry: a secondary
// data provider (property 122), a selector target or a grid/graph target (property 135).
class IRWReference : public virtual IUnknown {
public:
    // The key of the cluster the reference belongs to ("<referring ID>,122" for a provider).
    virtual std::string ClusterID() const = 0;
    // The target's server node key; "" for a reference built from an object ID.
    virtual std::string COMTargetNodeKey() const = 0;
    // Sets TargetObjectID to the argument only while it is still "".
    virtual void FinalizeLoad(const std::string& targetObjectID) = 0;
    virtual int32_t ReferenceProperty() const = 0;
    // Called once after the registry has dropped the reference.
    virtual void ReferenceRemoved(CRWDocument& document) = 0;
    virtual std::string ReferringObjectID() const = 0;
    // "" until resolved when the reference was built from a node key.
    virtual std::string TargetObjectID() const = 0;
};

}  // namespace rw
