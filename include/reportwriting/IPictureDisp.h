#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reportwriting/IUnknown.h"

namespace rw {

enum class PictureFormat { Bmp, Png, Jpeg, Gif };

// Decoded pixels: rows top to bottom, four bytes a pixel (red, green, blue, alpha).
struct PicturePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// A loaded picture as the host receives it from an image field. It never changes once made, so
// one object may serve every field that shows the same source.
class IPictureDisp : public virtual IUnknown {
public:
    // Natural size in HIMETRIC units (2540 per inch), from the pixel size at 96 pixels per inch.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual PictureFormat Format() const = 0;
    // The picture's file as it was read.
    virtual const std::vector<uint8_t>& EncodedBytes() const = 0;
    // Decodes the bytes again; raises 481 when they no longer decode (never for a picture the
    // library loaded) and 7 when memory runs out.
    virtual PicturePixels Pixels() const = 0;
};

using PictureDispPtr = std::shared_ptr<IPictureDisp>;

}  // namespace rw
