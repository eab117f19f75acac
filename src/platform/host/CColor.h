/*
 * Holds a colour as three channels, black at first, which both setters keep within 0..255 so that
 * packing them never lets one spill into another.
 */
#pragma once

#include "reportwriting/IColor.h"

namespace rw {

class CColor : public IColor {
public:
    void SetOleColor(int32_t color) override;
    void SetRGB(int32_t red, int32_t green, int32_t blue) override;
    int32_t Red() override { return red_; }
    int32_t Green() override { return green_; }
    int32_t Blue() override { return blue_; }
    int32_t OleColor() override { return red_ | (green_ << 8) | (blue_ << 16); }

private:
    int32_t red_ = 0;
    int32_t green_ = 0;
    int32_t blue_ = 0;
};

}  // namespace rw
