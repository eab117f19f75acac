/*
 * Keeps one colour as a 24-bit number, red in the low byte, and makes a new helper, starting at
 * black, for each request.
 */
#include "core/seams/IRWColorSeam.h"

namespace rw {

namespace {

// Plain RGB until the host services' colour helper is wired in.
class PlainColor : public IRWColorSeam {
public:
    void SetOleColor(int32_t color) override { color_ = uint32_t(color) & 0xFFFFFFu; }
    // Clamping to 0..255 keeps one component from spilling into its neighbour's byte: SetRGB(300,
    // -5, 16) stores 0x1000FF.
    void SetRGB(int32_t red, int32_t green, int32_t blue) override {
        color_ = Component(red) | Component(green) << 8 | Component(blue) << 16;
    }
    int32_t Red() override { return int32_t(color_ & 0xFF); }
    int32_t Green() override { return int32_t(color_ >> 8 & 0xFF); }
    int32_t Blue() override { return int32_t(color_ >> 16 & 0xFF); }
    int32_t OleColor() override { return int32_t(color_); }

private:
    static uint32_t Component(int32_t value) { return uint32_t(value < 0 ? 0 : value > 255 ? 255 : value); }
    uint32_t color_ = 0;
};

}  // namespace

std::shared_ptr<IRWColorSeam> RWNewColorHelper() { return std::make_shared<PlainColor>(); }

}  // namespace rw
