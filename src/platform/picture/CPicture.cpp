/*
 * Keeps a picture as its encoded bytes and a size converted once, and decodes those bytes again on
 * every request for pixels.
 */
#include "platform/picture/CPicture.h"

#include <cmath>

#include "platform/picture/PictureDecoder.h"

namespace rw {

namespace {
constexpr double kHimetricPerInch = 2540.0;
constexpr double kPixelsPerInch = 96.0;
}  // namespace

CPicture::CPicture(PictureFormat format, std::vector<uint8_t> bytes, int32_t pixelWidth,
                   int32_t pixelHeight, const PictureLimits& limits)
    : format_(format),
      bytes_(std::move(bytes)),
      width_(HimetricFromPixels(pixelWidth)),
      height_(HimetricFromPixels(pixelHeight)),
      limits_(limits) {}

int32_t CPicture::HimetricFromPixels(int32_t pixels) {
    // Under the default rounding mode, 12 pixels give 317.5 and become 318, while 36 give 952.5
    // and become 952.
    return static_cast<int32_t>(std::nearbyint(pixels * kHimetricPerInch / kPixelsPerInch));
}

PicturePixels CPicture::Pixels() const { return DecodePicture(bytes_, limits_).pixels; }

}  // namespace rw
