/*
 * Decodes pictures built in memory and checks their format, size and colours, then feeds in
 * damaged and oversized ones and checks the error number. The sample writers place known values at
 * known positions, so a test can work out what a pixel should be. DecodeError turns a thrown error
 * into a number to compare, and PixelAt finds a pixel in the decoded RGBA bytes. The last test
 * turns to CPicture, which reports its size in hundredths of a millimetre instead of pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/picture/CPicture.h"
#include "platform/picture/PictureDecoder.h"
#include "reportwriting/RWError.h"
#include "support/PictureSamples.h"

namespace rw {
namespace {

using test::BmpOf;
using test::BmpSpec;
using test::Bytes;

// Answers 0 when decoding succeeds, so an expected error that never comes shows as a mismatch. An
// exception other than RWError passes through and fails the test.
int32_t DecodeError(const Bytes& bytes, const PictureLimits& limits = {}) {
    try {
        DecodePicture(bytes, limits);
    } catch (const RWError& error) {
        return error.Number();
    }
    return 0;
}

// Rows lie top first, four bytes a pixel, without padding: in a picture 8 wide, (3, 2) starts at
// byte (2 * 8 + 3) * 4 = 76. The position must lie inside the picture, as nothing checks it, and
// the pointer is good only while the pixels live.
const uint8_t* PixelAt(const PicturePixels& pixels, int x, int y) {
    return &pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4];
}

TEST(PictureDecoder, EveryFormatDecodesToItsPixelSize) {
    struct Case {
        const char* name;
        Bytes bytes;
        PictureFormat format;
    };
    // The sides differ so that a swapped width and height would be noticed.
    const Case cases[] = {
        {"png", test::PngOf(96, 192), PictureFormat::Png},
        {"jpeg", test::JpegOf(96, 192), PictureFormat::Jpeg},
        {"gif", test::GifOf(96, 192), PictureFormat::Gif},
        {"bmp", BmpOf({}), PictureFormat::Bmp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture decoded = DecodePicture(c.bytes, PictureLimits{});
        EXPECT_EQ(decoded.format, c.format);
        EXPECT_EQ(decoded.pixels.width, 96);
        EXPECT_EQ(decoded.pixels.height, 192);
        EXPECT_EQ(decoded.pixels.rgba.size(), 96u * 192u * 4u);
    }
}

// JPEG is left out because its compression does not keep exact values.
TEST(PictureDecoder, LosslessFormatsKeepTheirColours) {
    const DecodedPicture png = DecodePicture(test::PngOf(8, 4), PictureLimits{});
    EXPECT_EQ(PixelAt(png.pixels, 3, 2)[0], 6);
    EXPECT_EQ(PixelAt(png.pixels, 3, 2)[1], 2);
    const DecodedPicture gif = DecodePicture(test::GifOf(8, 4), PictureLimits{});
    // (x + y) % 4 indexes black, red, green, blue.
    EXPECT_EQ(PixelAt(gif.pixels, 1, 0)[0], 255);
    EXPECT_EQ(PixelAt(gif.pixels, 1, 1)[1], 255);
    EXPECT_EQ(PixelAt(gif.pixels, 3, 0)[2], 255);
}

// Each bit depth and header, both row orders: the pixel at (x, y) is read from where the writer
// put it.
TEST(PictureDecoder, BmpReadsEveryDepthHeaderAndRowOrder) {
    // BMP rows are padded to four bytes: at 24 bits, 7 pixels take 21 bytes but 24 in the file, so
    // a reader that ignored the padding would drift from the second row on.
    const BmpSpec specs[] = {
        {7, 5, 1}, {7, 5, 4}, {7, 5, 8}, {7, 5, 16}, {7, 5, 24}, {7, 5, 32},
        {7, 5, 8, true}, {7, 5, 24, true}, {7, 5, 1, false, true}, {7, 5, 24, false, true},
    };
    for (const auto& spec : specs) {
        SCOPED_TRACE(std::to_string(spec.bits) + (spec.topDown ? " top-down" : "") + (spec.coreHeader ? " core" : ""));
        const PicturePixels pixels = DecodePicture(BmpOf(spec), PictureLimits{}).pixels;
        ASSERT_EQ(pixels.width, 7);
        ASSERT_EQ(pixels.height, 5);
        // Both ends of the top row, one pixel of the bottom row and one between: a reversed row
        // order moves them to other rows.
        for (const auto& [x, y] : {std::pair{0, 0}, {6, 0}, {2, 4}, {5, 3}}) {
            const uint32_t value = test::SampleBmpValue(x, y, spec.bits);
            const uint8_t* pixel = PixelAt(pixels, x, y);
            if (spec.bits <= 8) {
                // The colour table is a grey ramp over the whole range: at 4 bits, index 5 gives 5
                // * 255 / 15 = 85.
                EXPECT_EQ(pixel[0], value * 255 / ((1u << spec.bits) - 1));
            } else if (spec.bits == 16) {
                // Five bits are widened to eight with rounding: 16 gives (16 * 255 + 15) / 31 =
                // 132, where plain division would give 131.
                EXPECT_EQ(pixel[0], ((value >> 10) * 255 + 15) / 31);
                EXPECT_EQ(pixel[1], (((value >> 5) & 31) * 255 + 15) / 31);
            } else {
                EXPECT_EQ(pixel[0], (value >> 16) & 0xFF);
                EXPECT_EQ(pixel[1], (value >> 8) & 0xFF);
                EXPECT_EQ(pixel[2], value & 0xFF);
            }
            EXPECT_EQ(pixel[3], 255);
        }
    }
}

TEST(PictureDecoder, DataThatIsNotAWholeValidPictureFails) {
    // Works on its own copy, so the samples stay whole. The length to keep must not exceed the
    // size, or resize would add zeros instead of cutting.
    const auto cut = [](Bytes bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    // Overwrites bytes without changing the length; the patch must fit inside the data, since the
    // copy does not check.
    const auto patched = [](Bytes bytes, size_t at, std::vector<uint8_t> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(at));
        return bytes;
    };
    const Bytes png = test::PngOf(32, 32);
    const Bytes jpeg = test::JpegOf(32, 32);
    const Bytes gif = test::GifOf(32, 32);
    const Bytes bmp = BmpOf({32, 32, 8});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The offsets follow the BMP layout: 14 bytes of file header and 40 of info header, so a cut
    // at 60 falls in the colour table. The forged width is 0x3000 = 12288, which the default
    // limits let pass, so the missing pixel data has to be what fails. The last 12 bytes of a PNG
    // are its end chunk.
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}},
        {"png cut", cut(png, png.size() / 2)},
        {"png without its end", cut(png, png.size() - 12)},
        {"png damaged", patched(png, 40, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"jpeg cut", cut(jpeg, jpeg.size() / 2)},
        {"jpeg header only", cut(jpeg, 20)},
        {"gif cut", cut(gif, gif.size() / 2)},
        {"gif without trailer", cut(gif, gif.size() - 1)},
        {"bmp cut in its pixels", cut(bmp, bmp.size() - 1)},
        {"bmp cut in its colour table", cut(bmp, 60)},
        {"bmp cut in its header", cut(bmp, 20)},
        {"bmp pixel offset past the end", patched(bmp, 10, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"bmp forged width", patched(bmp, 18, {0x00, 0x30, 0x00, 0x00})},
        {"bmp 7 bits", patched(bmp, 28, {7, 0})},
        {"bmp two planes", patched(bmp, 26, {2, 0})},
        {"bmp run-length", patched(bmp, 30, {1, 0, 0, 0})},
        {"bmp header size 20", patched(bmp, 14, {20, 0, 0, 0})},
        {"bmp no pixels", patched(bmp, 18, {0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeError(c.bytes), picture_errors::InvalidPicture);
    }
}

TEST(PictureDecoder, PicturesBeyondTheLimitsFailBeforeTheirPixelsAreMade) {
    // Each limit is tried alone: 101 x 1 breaks the side limit with few pixels, while 80 x 80
    // keeps to the sides but has 6400 pixels.
    PictureLimits small;
    small.maxSide = 100;
    small.maxPixels = 5000;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"png too wide", test::PngOf(101, 1)},
        {"gif too tall", test::GifOf(1, 101)},
        {"jpeg too many pixels", test::JpegOf(80, 80)},
        {"bmp too many pixels", BmpOf({80, 80, 1})},
        // A forged height: 2^31 - 1 rows in a small file is refused before any length is read.
        {"bmp forged height", [] {
             Bytes bytes = BmpOf({4, 4, 8});
             bytes[22] = 0xFF, bytes[23] = 0xFF, bytes[24] = 0xFF, bytes[25] = 0x7F;
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeError(c.bytes, small), picture_errors::SizeLimit);
    }
    // No limits are passed here, so the default ones must refuse this width even for a single row.
    EXPECT_EQ(DecodeError(test::PngOf(16385, 1)), picture_errors::SizeLimit);
}

TEST(PictureDecoder, NaturalSizeIsThePixelSizeAt96PerInch) {
    // An inch is 2540 units and 96 pixels: 192 * 2540 / 96 = 5080, and one pixel is 26.458, which
    // becomes 26.
    EXPECT_EQ(CPicture::HimetricFromPixels(96), 2540);
    EXPECT_EQ(CPicture::HimetricFromPixels(192), 5080);
    EXPECT_EQ(CPicture::HimetricFromPixels(1), 26);
    EXPECT_EQ(CPicture::HimetricFromPixels(3), 79);  // 79.375
    const CPicture picture(PictureFormat::Png, test::PngOf(96, 192), 96, 192, PictureLimits{});
    EXPECT_EQ(picture.Width(), 2540);
    EXPECT_EQ(picture.Height(), 5080);
    EXPECT_EQ(picture.Pixels().height, 192);
}

}  // namespace
}  // namespace rw
