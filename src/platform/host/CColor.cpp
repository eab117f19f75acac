/*
 * Sets the three channels either from a packed number, whose top byte is dropped, or from separate
 * values clamped to 0..255.
 */
#include "platform/host/CColor.h"

#include <algorithm>

namespace rw {

// Red is the lowest byte: 0xFF8010 gives red 16, green 128, blue 255.
void CColor::SetOleColor(int32_t color) {
    red_ = color & 0xFF;
    green_ = (color >> 8) & 0xFF;
    blue_ = (color >> 16) & 0xFF;
}

void CColor::SetRGB(int32_t red, int32_t green, int32_t blue) {
    red_ = std::clamp(red, 0, 255);
    green_ = std::clamp(green, 0, 255);
    blue_ = std::clamp(blue, 0, 255);
}

}  // namespace rw
