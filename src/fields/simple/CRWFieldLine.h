#pragma once

#include <cstdint>

#include "core/IRWObject.h"
#include "fields/IRWField.h"

namespace rw {

// A straight line.
class CRWFieldLine : public virtual IRWField, public virtual IRWObject {
public:
    virtual int32_t LineColor() = 0;
    // Inches.
    virtual double LineLength() = 0;
    virtual int32_t LineLengthMode() = 0;
    virtual int32_t LineOrientation() = 0;
    virtual int32_t LineStyle() = 0;
    virtual int32_t LineWeight() = 0;
};

}  // namespace rw
