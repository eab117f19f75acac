#pragma once

#include "platform/picture/PictureDecodeContext.h"

namespace rw {

// Reads the first frame of a GIF file onto its logical screen, the later frames checked but not
// decoded. Raises InvalidPicture for a file that is damaged, cut short (the trailer included) or
// no GIF, SizeLimit for a screen or frame beyond the limits.
PicturePixels ReadGif(const PictureDecodeContext& context);

}  // namespace rw
