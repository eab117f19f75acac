// Picture files are outside input: the BMP reader and the decoder's entry must answer any bytes
// with a picture or an RWError, never a crash, a hang or an allocation beyond the limits.
#include <cstddef>
#include <cstdint>
#include <span>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const rw::PictureLimits limits = FuzzLimits();
    try {
        rw::DecodePicture(bytes, limits);
    } catch (const rw::RWError&) {
    }
    try {
        rw::ReadBmp(rw::PictureDecodeContext{bytes, limits});
    } catch (const rw::RWError&) {
    }
    return 0;
}
