#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "reportwriting/IPictureDisp.h"
#include "reportwriting/IPictureFetcher.h"

namespace rw {

struct DecodedPicture {
    PictureFormat format = PictureFormat::Bmp;
    PicturePixels pixels;
};

// The format a file's first bytes announce; none for anything else.
std::optional<PictureFormat> SniffPictureFormat(std::span<const uint8_t> bytes);

// Decodes a whole picture file. Raises InvalidPicture for data that is not a whole, valid picture
// of a known format (an empty file among them), SizeLimit for a picture beyond `limits`, and
// Timeout once `cancelled` turns true. Runs in time linear in the file and the decoded size.
DecodedPicture DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits,
                             const std::atomic<bool>* cancelled = nullptr);

}  // namespace rw
