#pragma once

#include <cstdint>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

// One (property id, value) pair of a property-value list. It never changes once made.
class IZEPRWPropValue : public virtual IUnknown {
public:
    virtual int32_t Prop() = 0;
    // A copy of the value; an object value is the same object.
    virtual Variant Value() = 0;
};

}  // namespace rw
