#pragma once

#include "platform/picture/PictureDecodeContext.h"

namespace rw {

// Reads a whole PNG file; raises InvalidPicture for a file that is damaged, cut short or no PNG,
// SizeLimit for a picture beyond the limits.
PicturePixels ReadPng(const PictureDecodeContext& context);

}  // namespace rw
