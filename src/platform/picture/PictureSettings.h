#pragma once

#include "reportwriting/IPictureFetcher.h"

namespace rw {

// The limits of a picture load from the settings: RW_PICTURE_TIMEOUT_MS (the whole load, 15000 by
// default; connecting gets at most 5000 of it) and RW_PICTURE_MAX_BYTES (the file, 32 MiB by
// default). A value that is not a positive whole number counts as absent.
PictureLimits ReadPictureLimits();

}  // namespace rw
