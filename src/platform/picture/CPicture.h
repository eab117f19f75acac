#pragma once

#include <cstdint>
#include <vector>

#include "reportwriting/IPictureDisp.h"
#include "reportwriting/IPictureFetcher.h"

namespace rw {

// The default picture object: the file's bytes and the size they decoded to.
class CPicture : public IPictureDisp {
public:
    // `pixelWidth` and `pixelHeight` are what `bytes` decoded to under `limits`.
    CPicture(PictureFormat format, std::vector<uint8_t> bytes, int32_t pixelWidth, int32_t pixelHeight,
             const PictureLimits& limits);

    // HIMETRIC units of a length in pixels at 96 pixels per inch, rounded half to even.
    static int32_t HimetricFromPixels(int32_t pixels);

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    PictureFormat Format() const override { return format_; }
    const std::vector<uint8_t>& EncodedBytes() const override { return bytes_; }
    PicturePixels Pixels() const override;

private:
    PictureFormat format_;
    std::vector<uint8_t> bytes_;
    int32_t width_;
    int32_t height_;
    PictureLimits limits_;
};

}  // namespace rw
