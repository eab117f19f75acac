/*
 * Finds the first multi-byte character that is malformed or forbidden in XML, stepping over ASCII
 * bytes unchecked.
 */
#include "platform/xml/XMLText.h"

namespace rw {

size_t FindTextXMLCannotKeep(std::string_view text) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    for (const unsigned char* p = begin; p < end;) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        uint32_t code = 0;
        const size_t length = DecodeUTF8(p, end, code);
        // EF BF BE is well-formed but decodes to U+FFFE, so the offset of its EF is returned.
        if (length == 0 || !IsXMLCharacter(code)) return size_t(p - begin);
        p += length;
    }
    return std::string_view::npos;
}

}  // namespace rw
