/*
 * Keeps pictures in the order they were added and translates their numbers, counted from 1, into
 * vector positions.
 */
#include "platform/forms/CImageList.h"

#include "platform/forms/FormErrors.h"
#include "reportwriting/RWError.h"

namespace rw {

// Both sides are checked before either is stored, so a refused size changes nothing.
void CImageList::SetImageSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0)
        throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: a picture is at least 1 by 1");
    imageWidth_ = width;
    imageHeight_ = height;
}

// The count after appending is the new picture's number: the first gets 1.
int32_t CImageList::AddImage(int32_t resourceId, PictureDispPtr picture) {
    images_.push_back({resourceId, std::move(picture)});
    Notify(FormProperty::Images);
    return ImageCount();
}

// Both lookups below go through this check; number 1 reads images_[0], and 0 is refused.
const CImageList::Image& CImageList::At(int32_t number) const {
    if (number < 1 || number > ImageCount())
        throw RWError(formerrors::IndexOutOfBounds, "The image list " + Reference() + " has no picture " + std::to_string(number));
    return images_[static_cast<size_t>(number - 1)];
}

int32_t CImageList::ResourceId(int32_t number) const { return At(number).resourceId; }
PictureDispPtr CImageList::Picture(int32_t number) const { return At(number).picture; }

}  // namespace rw
