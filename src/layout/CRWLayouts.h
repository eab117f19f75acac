#pragma once

#include "core/IRWObject.h"
#include "core/TerminateMode.h"

namespace rw {

// The document's list of layouts.
class CRWLayouts : public IRWObject {
public:
    // Terminates every layout with `mode`. Never raises.
    virtual void Terminate(TerminateMode mode) = 0;
};

}  // namespace rw
