#pragma once

#include <cstdint>

#include "reportwriting/IUnknown.h"

namespace rw {

// The colour and line style of each of the four borders, as fields and the document have them.
class IRWBorders : public virtual IUnknown {
public:
    virtual int32_t BorderBottomColor() = 0;
    virtual int32_t BorderBottomStyle() = 0;
    virtual int32_t BorderLeftColor() = 0;
    virtual int32_t BorderLeftStyle() = 0;
    virtual int32_t BorderRightColor() = 0;
    virtual int32_t BorderRightStyle() = 0;
    virtual int32_t BorderTopColor() = 0;
    virtual int32_t BorderTopStyle() = 0;
};

}  // namespace rw
