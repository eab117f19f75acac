#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// What a panel list asks of the panel stack that owns it: the place and size its panels take.
// Every member raises what the stack's own lookups raise.
class IRWPanelsContainer : public virtual IUnknown {
public:
    // The stack's own Left and Top in its container, not summed further up.
    virtual double GetAbsoluteLeft() = 0;
    virtual double GetAbsoluteTop() = 0;
    virtual double GetHeight() = 0;
    virtual double GetWidth() = 0;
    virtual std::string ID() = 0;
};

}  // namespace rw
