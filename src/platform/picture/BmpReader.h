#pragma once

#include "platform/picture/PictureDecodeContext.h"

namespace rw {

// Reads a BMP file: the core header (12 bytes) or the info header (40 bytes and its longer
// versions), 1, 4, 8, 16, 24 or 32 bits a pixel, uncompressed or with bit-field masks, rows
// bottom-up or top-down. Raises InvalidPicture for anything else and for every length that the
// file does not hold, SizeLimit for a picture beyond the limits.
PicturePixels ReadBmp(const PictureDecodeContext& context);

}  // namespace rw
