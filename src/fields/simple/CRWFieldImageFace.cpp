/*
 * Forwards the host's calls on an image handle to the image field behind it. The getters, the
 * setters and the two actions all pass through Call, which runs them inside HostPlain.
 */
#include "fields/simple/CRWFieldImageFace.h"

#include "core/modRWErrorTrap.h"
#include "fields/simple/CRWFieldImage.h"

namespace rw {

// The return type is deduced, so this definition must stand above the members that use it. The
// image is required inside HostPlain, so a missing one is handled by the same wrapper as a failure
// in the body.
template <class Body>
auto CRWFieldImageFace::Call(Body&& body) const {
    return HostPlain([&] { return std::forward<Body>(body)(*RWRequire(image_, "image field")); });
}

// Used alone for the picture and its natural sizes, which follow from the source and have no
// setter.
#define RW_IMAGE_FACE_GET(Type, Name) \
    Type CRWFieldImageFace::Name() { return Call([](CRWFieldImage& image) { return image.Name(); }); }
#define RW_IMAGE_FACE_PAIR(Type, Argument, Name)                 \
    RW_IMAGE_FACE_GET(Type, Name)                                \
    void CRWFieldImageFace::Set##Name(Argument value) {          \
        Call([&](CRWFieldImage& image) { image.Set##Name(value); }); \
    }
RW_IMAGE_FACE_PAIR(std::string, const std::string&, Hyperlink)
RW_IMAGE_FACE_PAIR(std::string, const std::string&, ImageSource)
RW_IMAGE_FACE_PAIR(bool, bool, IsHyperlink)
RW_IMAGE_FACE_PAIR(bool, bool, LockAspectRatio)
RW_IMAGE_FACE_PAIR(bool, bool, OpenInNewWindow)
RW_IMAGE_FACE_GET(PictureDispPtr, Picture)
RW_IMAGE_FACE_GET(double, PictureHeight)
RW_IMAGE_FACE_GET(double, PictureWidth)
#undef RW_IMAGE_FACE_PAIR
#undef RW_IMAGE_FACE_GET

void CRWFieldImageFace::RestoreSize() {
    Call([](CRWFieldImage& image) { image.RestoreSize(); });
}

void CRWFieldImageFace::SelectImageSource() {
    Call([](CRWFieldImage& image) { image.SelectImageSource(); });
}

}  // namespace rw
