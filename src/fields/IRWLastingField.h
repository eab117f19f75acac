#pragma once

#include "core/TerminateMode.h"
#include "reportwriting/IUnknown.h"

namespace rw {

// A field kept in the registry as an object (panel, panel stack, selector): what its collection
// asks of it when the field goes. The field releases only what it owns; its registry node is the
// collection's to remove. Never raises.
class IRWLastingField : public virtual IUnknown {
public:
    virtual void Terminate(TerminateMode mode) = 0;
};

}  // namespace rw
