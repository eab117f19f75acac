/*
 * Decodes a BMP file held in memory into RGBA pixels, top row first. ReadBmp has ReadLayout turn
 * the headers into a BmpLayout, checks the picture's size and the extent of its pixel data, and
 * only then allocates and converts row by row. Header fields are read with a bounds check each,
 * but palette and pixels go through raw pointers, so a Require for the whole area has to come
 * first. Input that breaks the format's rules raises InvalidPictureError.
 */
#include "platform/picture/BmpReader.h"

#include <array>
#include <bit>
#include <cstddef>

#include "platform/picture/PictureErrors.h"

namespace rw {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;

// Little-endian reads, each checked against the file.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    void Require(uint64_t offset, uint64_t length, const char* what) const {
        // Compares by subtraction because offset + length could wrap; the first test keeps the
        // subtraction itself from wrapping. In a file of 100 bytes, 4 bytes at offset 98 fail, as
        // 4 > 2.
        if (offset > bytes_.size() || length > bytes_.size() - offset) {
            throw InvalidPictureError(std::string("the file ends inside its ") + what);
        }
    }
    uint32_t U16(uint64_t offset) const {
        Require(offset, 2, "header");
        return static_cast<uint32_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }
    uint32_t U32(uint64_t offset) const {
        Require(offset, 4, "header");
        return U16(offset) | (U16(offset + 2) << 16);
    }
    // Does no check of its own: the caller must already have passed the range it will read to
    // Require.
    const uint8_t* At(uint64_t offset) const { return bytes_.data() + offset; }

private:
    std::span<const uint8_t> bytes_;
};

// One colour channel of a bit-field pixel.
struct Channel {
    // Zero marks a channel the file does not have; max is then zero too, so Read returns before
    // dividing by it.
    uint32_t mask = 0;
    int shift = 0;
    // The largest value the channel holds once shifted down, such as 31 for five bits.
    uint32_t max = 0;

    static Channel From(uint32_t mask) {
        Channel channel;
        if (mask == 0) return channel;
        channel.mask = mask;
        channel.shift = std::countr_zero(mask);
        const uint32_t bits = mask >> channel.shift;
        // Adding one to an unbroken run of ones leaves no bit in common with it: 111 & 1000 is 0,
        // while 101 & 110 leaves 100.
        if ((bits & (bits + 1)) != 0) throw InvalidPictureError("a colour mask is not contiguous");
        channel.max = bits;
        return channel;
    }
    uint8_t Read(uint32_t pixel, uint8_t absent) const {
        if (mask == 0) return absent;
        // Held in 64 bits because a wide mask's value times 255 does not fit in 32.
        const uint64_t value = (pixel & mask) >> shift;
        // Scales 0..max to 0..255, and adding half of max rounds to the nearest: with max 31, a 16
        // becomes (4080 + 15) / 31 = 132.
        return static_cast<uint8_t>((value * 255 + max / 2) / max);
    }
};

struct BmpLayout {
    // Both sides are 64 bits wide, so that even the lowest int32_t height can be negated.
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    uint64_t pixelOffset = 0;
    uint64_t paletteOffset = 0;
    uint32_t paletteEntries = 0;
    uint32_t paletteEntrySize = 4;
    std::array<Channel, 4> channels;  // red, green, blue, alpha of 16- and 32-bit pixels
};

void ReadMasks(const ByteReader& reader, uint64_t offset, bool withAlpha, BmpLayout& layout) {
    // Without alpha the fourth channel stays empty, and ReadRow then makes the pixels opaque.
    for (size_t i = 0; i < (withAlpha ? 4u : 3u); ++i) {
        layout.channels[i] = Channel::From(reader.U32(offset + 4 * i));
    }
}

void SetDefaultMasks(BmpLayout& layout) {
    if (layout.bitCount == 16) {
        // Five bits for each colour; the top bit belongs to no channel and is ignored.
        layout.channels = {Channel::From(0x7C00), Channel::From(0x03E0), Channel::From(0x001F), Channel{}};
    } else {
        layout.channels = {Channel::From(0xFF0000), Channel::From(0x00FF00), Channel::From(0x0000FF),
                           Channel{}};
    }
}

BmpLayout ReadLayout(const ByteReader& reader) {
    if (reader.U16(0) != 0x4D42) throw InvalidPictureError("no BMP signature");
    BmpLayout layout;
    layout.pixelOffset = reader.U32(10);
    const uint32_t headerSize = reader.U32(kFileHeaderSize);
    // Refuses a header that claims more bytes than the file has, before its size is used to place
    // the palette.
    reader.Require(kFileHeaderSize, headerSize, "header");
    uint32_t planes = 0;
    uint32_t colorsUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        // This short header has unsigned 16-bit sides, so its rows are always bottom up, and its
        // palette entries lack the fourth byte.
        layout.width = reader.U16(18);
        layout.height = reader.U16(20);
        planes = reader.U16(22);
        layout.bitCount = reader.U16(24);
        layout.paletteEntrySize = 3;
    } else if (headerSize >= kInfoHeaderSize) {
        // The cast restores the sign, so a negative width reaches CheckSize as negative and not as
        // a huge number.
        layout.width = static_cast<int32_t>(reader.U32(18));
        const int64_t height = static_cast<int32_t>(reader.U32(22));
        // A negative height means that the top row is stored first; its magnitude is the real
        // height.
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
        planes = reader.U16(26);
        layout.bitCount = reader.U16(28);
        layout.compression = reader.U32(30);
        colorsUsed = reader.U32(46);
    } else {
        throw InvalidPictureError("unknown BMP header size " + std::to_string(headerSize));
    }
    if (planes != 1) throw InvalidPictureError("a BMP has one plane");
    switch (layout.bitCount) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: throw InvalidPictureError("unsupported bits per pixel " + std::to_string(layout.bitCount));
    }
    const bool masked = layout.bitCount == 16 || layout.bitCount == 32;
    if (layout.compression != kRgb && !(layout.compression == kBitFields && masked)) {
        throw InvalidPictureError("unsupported BMP compression " + std::to_string(layout.compression));
    }
    if (headerSize == kCoreHeaderSize && masked) throw InvalidPictureError("bit count not allowed");

    layout.paletteOffset = kFileHeaderSize + headerSize;
    if (layout.compression == kBitFields) {
        // The masks are part of the longer headers, and follow the 40-byte one.
        if (headerSize == kInfoHeaderSize) {
            ReadMasks(reader, layout.paletteOffset, false, layout);
            layout.paletteOffset += 12;
        } else {
            // The masks start at 14 + 40 = 54 here as well, but lie inside the header, so the
            // palette offset does not move. An alpha mask is there only from 56 bytes on: 40 plus
            // four masks of 4.
            ReadMasks(reader, kFileHeaderSize + kInfoHeaderSize, headerSize >= 56, layout);
        }
    } else if (masked) {
        SetDefaultMasks(layout);
    }
    if (layout.bitCount <= 8) {
        const uint32_t full = 1u << layout.bitCount;
        // Zero stands for a full table, and a count above what an index can reach is cut down: 4
        // bits allow 16 entries. A smaller count is kept, so a pixel may name an entry the table
        // lacks.
        layout.paletteEntries = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        reader.Require(layout.paletteOffset,
                       uint64_t{layout.paletteEntries} * layout.paletteEntrySize, "colour table");
    }
    return layout;
}

// The colour of palette entry `index`; black when the table has no such entry.
void WritePaletteColour(const ByteReader& reader, const BmpLayout& layout, uint32_t index,
                        uint8_t* out) {
    if (index >= layout.paletteEntries) {
        out[0] = out[1] = out[2] = 0;
    } else {
        // Within the range ReadLayout has checked, as the index is below paletteEntries. Entries
        // are stored blue, green, red, hence the reversed order below.
        const uint8_t* entry = reader.At(layout.paletteOffset + uint64_t{index} * layout.paletteEntrySize);
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
    }
    out[3] = 255;
}

void ReadRow(const ByteReader& reader, const BmpLayout& layout, const uint8_t* row, uint8_t* out) {
    for (int64_t x = 0; x < layout.width; ++x, out += 4) {
        switch (layout.bitCount) {
            case 1: case 4: case 8: {
                const uint64_t bit = static_cast<uint64_t>(x) * layout.bitCount;
                const uint32_t byte = row[bit / 8];
                // The leftmost pixel sits in the highest bits. At 4 bits per pixel, x = 3 starts
                // at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half.
                const uint32_t shift = 8 - layout.bitCount - (bit % 8);
                WritePaletteColour(reader, layout, (byte >> shift) & ((1u << layout.bitCount) - 1), out);
                break;
            }
            case 24: {
                const uint8_t* pixel = row + x * 3;
                out[0] = pixel[2];
                out[1] = pixel[1];
                out[2] = pixel[0];
                out[3] = 255;
                break;
            }
            default: {
                const uint8_t* pixel = row + x * (layout.bitCount / 8);
                uint32_t value = pixel[0] | (pixel[1] << 8);
                // The upper two bytes are read only for 32-bit pixels; in a 16-bit row they belong
                // to the next pixel or lie past the row.
                if (layout.bitCount == 32) value |= (uint32_t{pixel[2]} << 16) | (uint32_t{pixel[3]} << 24);
                for (size_t c = 0; c < 4; ++c) out[c] = layout.channels[c].Read(value, c == 3 ? 255 : 0);
                break;
            }
        }
    }
}

}  // namespace

PicturePixels ReadBmp(const PictureDecodeContext& context) {
    const ByteReader reader(context.bytes);
    const BmpLayout layout = ReadLayout(reader);
    // Has to precede the casts to unsigned below, which would hide a negative width.
    context.CheckSize(layout.width, layout.height);
    // Rows fill whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
    // Covers every stored row at once, which is what lets ReadRow use plain pointers.
    reader.Require(layout.pixelOffset, stride * static_cast<uint64_t>(layout.height), "pixels");
    PicturePixels pixels = context.NewPixels(layout.width, layout.height);
    for (int64_t y = 0; y < layout.height; ++y) {
        context.CheckCancelled();
        // Turns an output row into its place in the file: in a bottom-up picture of height 10, row
        // 0 is stored as row 9.
        const int64_t stored = layout.topDown ? y : layout.height - 1 - y;
        ReadRow(reader, layout, reader.At(layout.pixelOffset + static_cast<uint64_t>(stored) * stride),
                pixels.rgba.data() + static_cast<size_t>(y * layout.width * 4));
    }
    return pixels;
}

}  // namespace rw
