#pragma once

#include <cstdint>

#include "reportwriting/IPictureDisp.h"
#include "reportwriting/IUnknown.h"

namespace rw {

// The pictures of the message service's resources, asked of the message service object.
class IMessagePictures : public virtual IUnknown {
public:
    // The picture under `resourceId` at `width` x `height` pixels. Raises an RWError when there is
    // no picture under the id, 380 for a size outside 1 to 256 pixels a side.
    virtual PictureDispPtr GetPicture(int32_t resourceId, int32_t width, int32_t height) = 0;
};

}  // namespace rw
