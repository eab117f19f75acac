#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IPictureFetcher.h"
#include "reportwriting/RWError.h"

namespace rw {

// The error of a picture load that failed for `cause` (one of picture_errors).
inline RWError PictureError(int32_t cause, const std::string& description) {
    return RWError(cause, description, "Picture loading");
}

// Data that is not a whole, valid picture.
inline RWError InvalidPictureError(const std::string& why) {
    return PictureError(picture_errors::InvalidPicture, "Invalid picture: " + why);
}

}  // namespace rw
