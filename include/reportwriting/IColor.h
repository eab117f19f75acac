#pragma once

#include <cstdint>

#include "reportwriting/IUnknown.h"

namespace rw {

// Converts between a colour value (0x00BBGGRR) and its components.
class IColor : public virtual IUnknown {
public:
    // Only the low three bytes are read: a value with a high byte (a system colour) is taken
    // as the plain colour of its low bytes.
    virtual void SetOleColor(int32_t color) = 0;
    // Components outside 0-255 are clamped into it.
    virtual void SetRGB(int32_t red, int32_t green, int32_t blue) = 0;
    virtual int32_t Red() = 0;
    virtual int32_t Green() = 0;
    virtual int32_t Blue() = 0;
    virtual int32_t OleColor() = 0;
};

}  // namespace rw
