/*
 * Picks a reader by the first bytes of a file and hands it the file, the limits and the cancel
 * flag in one context. Sniffing and decoding share one table lookup, so they agree on the format
 * of the same bytes. The lookup looks at the signature alone; the rest of the file is the reader's
 * to judge.
 */
#include "platform/picture/PictureDecoder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/picture/BmpReader.h"
#include "platform/picture/GifReader.h"
#include "platform/picture/JpegReader.h"
#include "platform/picture/PictureErrors.h"
#include "platform/picture/PngReader.h"

namespace rw {

namespace {

struct FormatEntry {
    std::string_view signature;
    PictureFormat format;
    PicturePixels (*read)(const PictureDecodeContext&);
};

// No signature here is the start of another, so the order of the rows does not affect the result.
const std::array<FormatEntry, 5> kFormats = {{
    {std::string_view("\x89PNG\r\n\x1a\n", 8), PictureFormat::Png, ReadPng},
    {"\xFF\xD8\xFF", PictureFormat::Jpeg, ReadJpeg},
    {"GIF87a", PictureFormat::Gif, ReadGif},
    {"GIF89a", PictureFormat::Gif, ReadGif},
    {"BM", PictureFormat::Bmp, ReadBmp},
}};

const FormatEntry* FindFormat(std::span<const uint8_t> bytes) {
    const auto found = std::find_if(kFormats.begin(), kFormats.end(), [&](const FormatEntry& entry) {
        // The length test must come first: std::equal reads as many bytes as the signature has, so
        // a one-byte file may not reach it.
        return bytes.size() >= entry.signature.size() &&
               std::equal(entry.signature.begin(), entry.signature.end(), bytes.begin(),
                          [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
    });
    return found == kFormats.end() ? nullptr : &*found;
}

}  // namespace

std::optional<PictureFormat> SniffPictureFormat(std::span<const uint8_t> bytes) {
    const FormatEntry* entry = FindFormat(bytes);
    if (!entry) return std::nullopt;
    return entry->format;
}

DecodedPicture DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits,
                             const std::atomic<bool>* cancelled) {
    const FormatEntry* entry = FindFormat(bytes);
    if (!entry) {
        throw InvalidPictureError(bytes.empty() ? "the file is empty" : "not a BMP, PNG, JPEG or GIF file");
    }
    // The context only refers to the bytes, limits and flag, so it must not outlive this call.
    const PictureDecodeContext context{bytes, limits, cancelled};
    return DecodedPicture{entry->format, entry->read(context)};
}

}  // namespace rw
