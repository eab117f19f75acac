/*
 * Guards the work of the format readers: one check bounds the picture's size, the other ends a
 * decode by exception once the caller has given up. NewPixels runs the size check itself, so a
 * buffer obtained there is within the limits.
 */
#include "platform/picture/PictureDecodeContext.h"

#include <string>

#include "platform/picture/PictureErrors.h"

namespace rw {

void PictureDecodeContext::CheckSize(int64_t width, int64_t height) const {
    if (width <= 0 || height <= 0) throw InvalidPictureError("it has no pixels");
    // The sides are tested first, so the product is computed only for sides within maxSide.
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
        throw PictureError(picture_errors::SizeLimit,
                           "The picture is " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels; at most " + std::to_string(limits.maxSide) + " a side and " +
                               std::to_string(limits.maxPixels) + " in all are loaded");
    }
}

void PictureDecodeContext::CheckCancelled() const {
    // A null flag means that the load cannot be cancelled.
    if (cancelled && cancelled->load(std::memory_order_relaxed)) {
        throw PictureError(picture_errors::Timeout, "The picture load passed its time limit");
    }
}

PicturePixels PictureDecodeContext::NewPixels(int64_t width, int64_t height) const {
    CheckSize(width, height);
    PicturePixels pixels;
    pixels.width = static_cast<int32_t>(width);
    pixels.height = static_cast<int32_t>(height);
    // Four bytes a pixel: 10 x 5 gives 200 zero bytes.
    pixels.rgba.assign(static_cast<size_t>(width * height * 4), 0);
    return pixels;
}

}  // namespace rw
