#pragma once

#include <cstdint>
#include <vector>

#include "platform/forms/CControl.h"
#include "reportwriting/IPictureDisp.h"

namespace rw {

// The pictures that list views show, numbered from 1, each known by the resource id it came
// from. A number that is not there raises 35600.
class CImageList : public CControl {
public:
    explicit CImageList(std::string name, int16_t index = -1)
        : CControl(std::move(name), ControlKind::ImageList, index) {}

    int32_t ImageWidth() const { return imageWidth_; }
    int32_t ImageHeight() const { return imageHeight_; }
    void SetImageSize(int32_t width, int32_t height);

    // Appends a picture and answers its number.
    int32_t AddImage(int32_t resourceId, PictureDispPtr picture = nullptr);
    int32_t ImageCount() const { return static_cast<int32_t>(images_.size()); }
    int32_t ResourceId(int32_t number) const;
    PictureDispPtr Picture(int32_t number) const;

private:
    struct Image {
        int32_t resourceId;
        PictureDispPtr picture;
    };
    const Image& At(int32_t number) const;

    int32_t imageWidth_ = 16;
    int32_t imageHeight_ = 16;
    std::vector<Image> images_;
};

}  // namespace rw
