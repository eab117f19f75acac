#pragma once

#include <memory>
#include <string>

#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldKindFace.h"
#include "reportwriting/IZEPRWFieldImage.h"

namespace rw {

// An image handle as the host sees it, as a field and as an image; any failure reaches the host
// as a ComError.
class CRWFieldImageFace : public CRWFieldKindFace, public IZEPRWFieldImage {
public:
    explicit CRWFieldImageFace(std::shared_ptr<CRWFieldImage> image) : CRWFieldKindFace(std::move(image)) {}

    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
    RW_KIND_FACE_PAIR_OF(CRWFieldImage, std::string, const std::string&, Hyperlink)
    RW_KIND_FACE_PAIR_OF(CRWFieldImage, std::string, const std::string&, ImageSource)
    RW_KIND_FACE_PAIR(CRWFieldImage, bool, IsHyperlink)
    RW_KIND_FACE_PAIR(CRWFieldImage, bool, LockAspectRatio)
    RW_KIND_FACE_PAIR(CRWFieldImage, bool, OpenInNewWindow)
    RW_KIND_FACE_GET(CRWFieldImage, PictureDispPtr, Picture)
    RW_KIND_FACE_GET(CRWFieldImage, double, PictureHeight)
    RW_KIND_FACE_GET(CRWFieldImage, double, PictureWidth)
    void RestoreSize() override {
        CallKind<CRWFieldImage>([](CRWFieldImage& image) { image.RestoreSize(); });
    }
    void SelectImageSource() override {
        CallKind<CRWFieldImage>([](CRWFieldImage& image) { image.SelectImageSource(); });
    }
};

}  // namespace rw
