#pragma once

#include <cstdint>

#include "reportwriting/IUnknown.h"

namespace rw {

// What the unit conversions read of a document: its properties' ruler unit, 0 inches,
// 1 centimetres. May raise when the properties cannot be read.
class IRWRulerSeam : public virtual IUnknown {
public:
    virtual int32_t RulerMode() = 0;
};

}  // namespace rw
