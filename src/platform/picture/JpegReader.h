#pragma once

#include "platform/picture/PictureDecodeContext.h"

namespace rw {

// Reads a whole JPEG file (baseline or progressive; grey, colour or CMYK). A file that the
// decoder only warns about (cut short, stray bytes) counts as damaged: raises InvalidPicture, as
// for a file that is no JPEG; SizeLimit for a picture beyond the limits.
PicturePixels ReadJpeg(const PictureDecodeContext& context);

}  // namespace rw
