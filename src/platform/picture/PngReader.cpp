#include "platform/picture/PngReader.h"

#include <png.h>

#include <algorithm>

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

// Whether the chunks after the signature run whole up to the end chunk. The pixel reader stops
// after the last image data, so a file cut after it would pass unnoticed otherwise.
bool EndsWithEndChunk(std::span<const uint8_t> bytes) {
    constexpr size_t kSignature = 8;
    constexpr size_t kFraming = 12;  // length, type and checksum
    size_t at = kSignature;
    while (bytes.size() - at >= kFraming) {
        const uint64_t length = (uint64_t{bytes[at]} << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
        if (length > bytes.size() - at - kFraming) return false;
        if (std::equal(bytes.begin() + static_cast<long>(at) + 4, bytes.begin() + static_cast<long>(at) + 8, "IEND")) {
            return true;
        }
        at += kFraming + static_cast<size_t>(length);
    }
    return false;
}

}  // namespace

PicturePixels ReadPng(const PictureDecodeContext& context) {
    PngImage image;
    if (!png_image_begin_read_from_memory(&image.Get(), context.bytes.data(), context.bytes.size())) {
        image.Fail();
    }
    image.Get().format = PNG_FORMAT_RGBA;
    PicturePixels pixels = context.NewPixels(image.Get().width, image.Get().height);
    if (!png_image_finish_read(&image.Get(), nullptr, pixels.rgba.data(), 0, nullptr)) image.Fail();
    if (!EndsWithEndChunk(context.bytes)) throw InvalidPictureError("the PNG file has no end chunk");
    return pixels;
}

}  // namespace rw
