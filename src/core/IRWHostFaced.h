#pragma once

#include "core/RWExactCast.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWError.h"

namespace rw {

// What a model object answers that the host may be handed: its host face. Models and faces are
// separate objects here, so every walk and item that reaches the host converts through RWHostFace
// (an iterator through RWHostIterator) and no internal object ever gets there. A model class with
// a face implements it; one that is its own face answers itself.
class IRWHostFaced : public virtual IUnknown {
public:
    // The face the host holds for the object; raises 91 once the object has left its document.
    virtual UnknownPtr HostFace() = 0;
};

// Whether the host may be handed `object` at all, through its face.
inline bool RWHasHostFace(const UnknownPtr& object) {
    return QueryInterfaceByClass<IRWHostFaced>(object) != nullptr;
}

// The host face of `object`; null for null. Raises 5 for an object without a face (nothing the
// library walks is one), so an internal object never passes.
inline UnknownPtr RWHostFace(const UnknownPtr& object) {
    if (!object) return nullptr;
    const auto faced = QueryInterfaceByClass<IRWHostFaced>(object);
    if (!faced) throw RWError(errors::InvalidProcedureCall, "The object has no host face");
    return faced->HostFace();
}

}  // namespace rw
