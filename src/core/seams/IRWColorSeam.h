#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"

namespace rw {

// The host's colour helper: a colour value (red in the low byte, then green, then blue) and its
// components 0-255.
class IRWColorSeam : public virtual IUnknown {
public:
    virtual void SetOleColor(int32_t color) = 0;
    virtual void SetRGB(int32_t red, int32_t green, int32_t blue) = 0;
    virtual int32_t Red() = 0;
    virtual int32_t Green() = 0;
    virtual int32_t Blue() = 0;
    virtual int32_t OleColor() = 0;
};

// A new colour helper, as the host services make one for each call.
std::shared_ptr<IRWColorSeam> RWNewColorHelper();

}  // namespace rw
