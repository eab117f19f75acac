/*
 * Builds small pictures in memory from coordinate patterns, so a test can work out what a pixel
 * should be. PNG and JPEG encode the same RGBA pattern through their libraries, GIF writes palette
 * indices through a callback that appends to the result, and BMP is laid out byte by byte with
 * little-endian helpers. SampleBmpValue supplies each stored BMP pixel, so tests can compare
 * against the value the writer used.
 */
#include "support/PictureSamples.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace rw::test {

namespace {

std::vector<uint8_t> RgbaPattern(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Red wraps at 256: x = 200 gives 400 - 256 = 144. Green repeats every 256 rows.
            p[0] = static_cast<uint8_t>(x * 2);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 100;
            p[3] = 255;
        }
    }
    return rgba;
}

void Put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// giflib hands back the vector given to EGifOpen as UserData; returning the full length reports
// that everything was written.
int GifWrite(GifFileType* file, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

}  // namespace

Bytes PngOf(int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const auto rgba = RgbaPattern(width, height);
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size; the second one writes. A row stride of 0
    // means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        throw std::runtime_error("png size");
    }
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        throw std::runtime_error("png write");
    }
    out.resize(size);
    return out;
}

Bytes JpegOf(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on the input colour space, so that must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    auto rgba = RgbaPattern(width, height);
    // jpeg_write_scanlines advances next_scanline, which drives the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgba[static_cast<size_t>(info.next_scanline) * width * 4];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress. The library allocated the
    // buffer and leaves it to the caller, hence the copy and the free.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

Bytes GifOf(int width, int height) {
    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, GifWrite, &error);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(file, width, height, 2, 0, map);
    EGifPutImageDesc(file, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) line[static_cast<size_t>(x)] = static_cast<GifPixelType>((x + y) % 4);
        EGifPutLine(file, line.data(), width);
    }
    // Closing writes the GIF trailer through GifWrite, so `out` is complete only after it.
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return out;
}

uint32_t SampleBmpValue(int x, int y, int bits) {
    // At 4 bits, (10, 9) gives 19 % 16 = 3. At 16 bits, (33, 2) gives 1 << 10 | 2 << 5 | 7 = 1095.
    // At 24 bits, (1, 2) gives 0x010240.
    if (bits <= 8) return static_cast<uint32_t>(x + y) % (1u << bits);
    if (bits == 16) return static_cast<uint32_t>(((x % 32) << 10) | ((y % 32) << 5) | 7);
    return static_cast<uint32_t>(((x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x40);
}

Bytes BmpOf(const BmpSpec& spec) {
    const uint32_t headerSize = spec.coreHeader ? 12 : 40;
    const uint32_t paletteEntries = spec.bits <= 8 ? 1u << spec.bits : 0;
    const uint32_t entrySize = spec.coreHeader ? 3 : 4;
    // Rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32
    // = 8 words, 32 bytes.
    const uint32_t stride = ((static_cast<uint32_t>(spec.width) * spec.bits + 31) / 32) * 4;
    // With 8 bits and the info header the pixels start at 14 + 40 + 256 * 4 = 1078.
    const uint32_t offset = 14 + headerSize + paletteEntries * entrySize;
    Bytes out;
    Put16(out, 0x4D42);
    Put32(out, offset + stride * spec.height);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, headerSize);
    if (spec.coreHeader) {
        Put16(out, static_cast<uint32_t>(spec.width));
        Put16(out, static_cast<uint32_t>(spec.height));
        Put16(out, 1);
        Put16(out, static_cast<uint32_t>(spec.bits));
    } else {
        Put32(out, static_cast<uint32_t>(spec.width));
        // A negative height marks the rows as stored top-down.
        Put32(out, static_cast<uint32_t>(spec.topDown ? -spec.height : spec.height));
        Put16(out, 1);
        Put16(out, static_cast<uint32_t>(spec.bits));
        // These six zeros fill the info header up to its 40 bytes; among them, compression 0 means
        // plain pixels.
        for (int i = 0; i < 6; ++i) Put32(out, 0);
    }
    for (uint32_t i = 0; i < paletteEntries; ++i) {
        // Spreads the greys over 0 to 255: entry 3 of 16 is 3 * 255 / 15 = 51, while with 256
        // entries entry i is i.
        const auto grey = static_cast<uint8_t>(i * 255 / (paletteEntries - 1));
        out.insert(out.end(), entrySize == 3 ? 3u : 4u, grey);
        if (entrySize == 4) out.back() = 0;
    }
    for (int stored = 0; stored < spec.height; ++stored) {
        const int y = spec.topDown ? stored : spec.height - 1 - stored;
        Bytes row(stride, 0);
        for (int x = 0; x < spec.width; ++x) {
            const uint32_t value = SampleBmpValue(x, y, spec.bits);
            const size_t bit = static_cast<size_t>(x) * spec.bits;
            if (spec.bits <= 8) {
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0. The row starts zeroed, so OR is enough and the padding stays 0.
                row[bit / 8] |= static_cast<uint8_t>(value << (8 - spec.bits - bit % 8));
            } else {
                // Lowest byte first, so 0x010240 is stored as 40 02 01: blue, green, red. At 32
                // bits the fourth byte is 0.
                for (int b = 0; b < spec.bits / 8; ++b) row[bit / 8 + b] = static_cast<uint8_t>(value >> (8 * b));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace rw::test
