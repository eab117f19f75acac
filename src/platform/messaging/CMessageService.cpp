/*
 * Serves message texts by number and draws one picture on request. The constructor parses a
 * tab-separated catalogue into a map, which GetString then reads. GetPicture does not use the
 * catalogue: it builds a complete bitmap file in memory and wraps it in a CPicture. Both raise an
 * RWError for an id they do not know.
 */
#include "platform/messaging/CMessageService.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/forms/FormErrors.h"
#include "platform/picture/CPicture.h"
#include "reportwriting/IPictureFetcher.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace resources {
std::string_view BuiltInMessages();
}

namespace {
// The catalogue writes line breaks and tabs inside a text as \n and \t.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A doubled backslash gives a single one, so a text can hold a backslash followed by the
        // letter n without a line break. A backslash before another character, or at the very end,
        // is kept as it stands.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

constexpr int32_t kAttributeGlyph = 108;
// Limits both sides, which keeps the sizes computed in AttributeGlyph small: 256 x 256 pixels take
// 768 x 256 = 196608 bytes.
constexpr int32_t kLargestPictureSide = 256;

// Writes the lowest byte first whatever the byte order of the host: 54 at width 4 becomes 54, 0,
// 0, 0.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit bitmap file of a framed square: the attribute glyph, drawn at any size so that it
// needs no artwork shipped beside the library.
std::vector<uint8_t> AttributeGlyph(int32_t width, int32_t height) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15
    // + 3) & ~3 = 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> bytes{'B', 'M'};
    bytes.reserve(54 + pixelBytes);
    PutLittleEndian(bytes, 54 + pixelBytes, 4);
    PutLittleEndian(bytes, 0, 4);
    // The pixels start after the 14-byte file header and the 40-byte information header, hence 54.
    PutLittleEndian(bytes, 54, 4);
    PutLittleEndian(bytes, 40, 4);
    PutLittleEndian(bytes, static_cast<uint32_t>(width), 4);
    // A positive height declares the rows as stored bottom up; the frame is symmetrical, so the
    // loop below need not reverse them.
    PutLittleEndian(bytes, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, 24, 2);
    for (int i = 0; i < 6; ++i) PutLittleEndian(bytes, 0, 4);  // no compression, default resolution and palette
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const uint8_t blue = edge ? 0x80 : 0xF0, green = edge ? 0x40 : 0xE0, red = edge ? 0x00 : 0xC0;
            bytes.insert(bytes.end(), {blue, green, red});
        }
        bytes.resize(bytes.size() + rowBytes - static_cast<uint32_t>(width) * 3, 0);
    }
    return bytes;
}

}  // namespace

CMessageService::CMessageService() : CMessageService(resources::BuiltInMessages()) {}

CMessageService::CMessageService(std::string_view catalogue) {
    while (!catalogue.empty()) {
        const auto end = catalogue.find('\n');
        auto line = catalogue.substr(0, end);
        // A last line without a line break is taken whole and empties the view, which ends the
        // loop.
        catalogue.remove_prefix(end == std::string_view::npos ? catalogue.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
        int32_t id = 0;
        const auto parsed = std::from_chars(line.data(), line.data() + tab, id);
        // The number must fill everything before the tab, so "12x", " 12" and a value too large
        // for int32_t are skipped without an error.
        if (parsed.ec != std::errc() || parsed.ptr != line.data() + tab) continue;
        // When an id occurs twice, the later line replaces the earlier text.
        texts_[id] = Unescape(line.substr(tab + 1));
    }
}

std::string CMessageService::GetInitText(int32_t) { return "ReportWriting"; }

void CMessageService::Initialize(const std::string&, const Variant&, ErrorInfoPtr&,
                                 RWStatus& status) {
    status = RWStatus::Done;
}

std::string CMessageService::GetString(int32_t resourceId) {
    const auto found = texts_.find(resourceId);
    if (found == texts_.end()) {
        throw RWError(errors::InvalidProcedureCall,
                      "No text under resource id " + std::to_string(resourceId), "MessageService");
    }
    return found->second;
}

PictureDispPtr CMessageService::GetPicture(int32_t resourceId, int32_t width, int32_t height) {
    if (resourceId != kAttributeGlyph) {
        throw RWError(errors::InvalidProcedureCall,
                      "No picture under resource id " + std::to_string(resourceId), "MessageService");
    }
    // Must come before AttributeGlyph, which casts both sides to unsigned and would take a
    // negative one for a huge one.
    if (width < 1 || height < 1 || width > kLargestPictureSide || height > kLargestPictureSide) {
        throw RWError(formerrors::InvalidPropertyValue, "A picture cannot be " + std::to_string(width) + " x " +
                                                       std::to_string(height) + " pixels", "MessageService");
    }
    return std::make_shared<CPicture>(PictureFormat::Bmp, AttributeGlyph(width, height), width, height,
                                      PictureLimits{});
}

void CMessageService::PrepareForm(const UnknownPtr&, Variant&, Variant&, Variant&) {}

}  // namespace rw
