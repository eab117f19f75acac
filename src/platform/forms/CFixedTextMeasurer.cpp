/*
 * Measures text by counting, with no font involved: width comes from the longest line and height
 * from the number of line feeds.
 */
#include "platform/forms/CFixedTextMeasurer.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace rw {

namespace {

// UTF-16 code units: one per character, two beyond the basic plane.
size_t Utf16Units(std::string_view text) {
    size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++units;
        // The lead byte of a four-byte sequence counts a second time, which gives its character
        // two units.
        if ((byte & 0xF8) == 0xF0) ++units;
    }
    return units;
}

}  // namespace

// "ab\r\nabcd" has lines of 2 and 4 units, so it is 4 * 90 = 360 wide; empty text is 0 wide.
float CFixedTextMeasurer::TextWidth(const std::string& text) {
    size_t widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        widest = std::max(widest, Utf16Units(line));
        start = end + 1;
    }
    return static_cast<float>(widest) * kUnitWidth;
}

// A trailing line feed opens one more line, and empty text still has the height of one, 195.
float CFixedTextMeasurer::TextHeight(const std::string& text) {
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    return static_cast<float>(lines) * kLineHeight;
}

}  // namespace rw
