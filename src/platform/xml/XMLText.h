#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The characters XML text may hold, and how they are spelled in UTF-8: the rules the strict scan
// of a document and the check of a value the library is to keep share.
namespace rw {

// The characters XML allows (tab, line feed, carriage return and everything from the blank up but
// the surrogates, U+FFFE and U+FFFF).
constexpr bool IsXMLCharacter(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The character of more than one byte that starts at `p` (a byte of 0x80 or above, `p` before
// `end`): its length in bytes, its code in `code`. 0 when the bytes there are no UTF-8 of a
// character: a stray continuation byte, a sequence cut short, an overlong form, a surrogate or a
// code beyond U+10FFFF.
constexpr size_t DecodeUTF8(const unsigned char* p, const unsigned char* end, uint32_t& code) {
    const unsigned char lead = *p;
    size_t length = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (size_t(end - p) < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (p[i] & 0x3F);
    }
    constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The offset of the first byte of `text` that starts no character an XML writer can keep, or
// npos when there is none: the text must be UTF-8 of XML characters, bar the control characters
// below the blank (the writers keep tab and line breaks as references and drop the others). One
// pass over the text.
size_t FindTextXMLCannotKeep(std::string_view text);

}  // namespace rw
