#pragma once

#include <cstdint>

#include "core/IRWObject.h"
#include "fields/IRWField.h"

namespace rw {

// A rectangle, possibly with rounded corners.
class CRWFieldShape : public virtual IRWField, public virtual IRWObject {
public:
    virtual int32_t LineColor() = 0;
    virtual int32_t LineStyle() = 0;
    virtual int32_t LineWeight() = 0;
    virtual int32_t RoundedCornerRadius() = 0;
    virtual bool RoundedCornersOnTopOnly() = 0;
};

}  // namespace rw
