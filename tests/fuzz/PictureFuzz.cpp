// Picture files are outside input: the BMP reader and the decoder's entry must answer any bytes
// with a picture or an RWError, never a crash, a hang or an allocation beyond the limits; a
// picture they answer is whole (one RGBA quad per pixel, sides within the limits).
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "platform/picture/BmpReader.h"
#include "platform/picture/PictureDecoder.h"
#include "reportwriting/RWError.h"

namespace {

// Smaller than the library's own, so that the fuzzer's memory limit is never the finding.
rw::PictureLimits FuzzLimits() {
    rw::PictureLimits limits;
    limits.maxSide = 4096;
    limits.maxPixels = 4'000'000;
    return limits;
}

void RequireWhole(const rw::PicturePixels& pixels, const rw::PictureLimits& limits) {
    rw::fuzz::Require(pixels.width > 0 && pixels.height > 0, "a decoded picture has pixels");
    rw::fuzz::Require(pixels.width <= limits.maxSide && pixels.height <= limits.maxSide &&
                          int64_t{pixels.width} * pixels.height <= limits.maxPixels,
                      "a decoded picture stays within the limits");
    rw::fuzz::Require(pixels.rgba.size() == size_t(pixels.width) * size_t(pixels.height) * 4,
                      "a decoded picture has one quad per pixel");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const rw::PictureLimits limits = FuzzLimits();
    try {
        RequireWhole(rw::DecodePicture(bytes, limits).pixels, limits);
    } catch (const rw::RWError&) {
    }
    try {
        RequireWhole(rw::ReadBmp(rw::PictureDecodeContext{bytes, limits}), limits);
    } catch (const rw::RWError&) {
    }
    return 0;
}
