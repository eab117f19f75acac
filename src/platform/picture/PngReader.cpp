#include "platform/picture/PngReader.h"

#include <png.h>

#include "platform/picture/PictureErrors.h"

namespace rw {

namespace {

// Frees what the reader holds on every way out.
class PngImage {
public:
    PngImage() {
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image& Get() { return image_; }
    [[noreturn]] void Fail() const { throw InvalidPictureError(image_.message); }

private:
    png_image image_{};
};

}  // namespace

PicturePixels ReadPng(const PictureDecodeContext& context) {
    PngImage image;
    if (!png_image_begin_read_from_memory(&image.Get(), context.bytes.data(), context.bytes.size())) {
        image.Fail();
    }
    image.Get().format = PNG_FORMAT_RGBA;
    PicturePixels pixels = context.NewPixels(image.Get().width, image.Get().height);
    if (!png_image_finish_read(&image.Get(), nullptr, pixels.rgba.data(), 0, nullptr)) image.Fail();
    return pixels;
}

}  // namespace rw
