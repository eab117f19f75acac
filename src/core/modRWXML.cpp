#include "core/modRWXML.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/modRWErrorTrap.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWXML";

// What the escaper writes for each character it does not keep as it is.
struct EscapeRow {
    char character;
    std::string_view written;  // empty: the character is dropped
};

constexpr EscapeRow kEscapes[] = {
    {'&', "&#38;"}, {'#', "&#35;"}, {';', "&#59;"}, {'>', "&#62;"}, {'<', "&#60;"},
    {' ', "&#32;"}, {'"', "&#34;"}, {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"},
};

// Per byte: how many bytes the escaper writes for it (1 kept, 0 dropped) and those bytes, padded
// to eight, so that the writing loop stores eight bytes and moves on by the length, with no
// branch per character.
struct EscapeTable {
    std::array<unsigned char, 256> length{};
    std::array<std::array<char, 8>, 256> written{};

    constexpr EscapeTable() {
        for (int c = 0; c < 256; ++c) {
            length[size_t(c)] = c < 32 ? 0 : 1;
            written[size_t(c)][0] = static_cast<char>(c);
        }
        for (const auto& row : kEscapes) {
            const auto index = size_t(static_cast<unsigned char>(row.character));
            length[index] = static_cast<unsigned char>(row.written.size());
            for (size_t i = 0; i < row.written.size(); ++i) written[index][i] = row.written[i];
        }
    }
};

constexpr EscapeTable kEscapeTable;

// The printable characters the escaper does not keep, each a five-byte reference, as the block
// scan below finds them: a byte is one when, with `joined` bits set, it equals `equal`. Joining
// bits lets one compare find two neighbours (`"` and `#`, `<` and `>`).
struct MarkedScan {
    unsigned char joined;
    char equal;
};
constexpr MarkedScan kMarkedPrintable[] = {{0, ' '}, {1, '#'}, {0, '&'}, {0, ';'}, {2, '>'}};
constexpr unsigned char kMarkedLength = 5;

constexpr bool IsMarkedPrintable(int c) {
    bool marked = false;
    for (const auto& scan : kMarkedPrintable) {
        marked = marked || (c | scan.joined) == static_cast<unsigned char>(scan.equal);
    }
    return marked;
}

// The scan and the table must agree on every byte: the scan looks for the marked printable
// characters and the control characters, sums LF and CR with one length, and takes the marked
// ones' length as the widest (a byte lane's sum and a block's room count on it).
constexpr bool ScanAgreesWithTable() {
    for (int c = 0; c < 256; ++c) {
        if (kEscapeTable.length[size_t(c)] > kMarkedLength) return false;
        if (c >= 32 && kEscapeTable.length[size_t(c)] != (IsMarkedPrintable(c) ? kMarkedLength : 1)) return false;
        // The scan drops every control character but these three, whose lengths it takes from here.
        if (c < 32 && c != '\t' && c != '\n' && c != '\r' && kEscapeTable.length[size_t(c)] != 0) return false;
    }
    return kEscapeTable.length['\n'] == kEscapeTable.length['\r'];
}
static_assert(ScanAgreesWithTable(), "the block scan looks for other characters than the table escapes");

std::size_t EscapedSizeOfBytes(const unsigned char* in, const unsigned char* inEnd) {
    std::size_t size = 0;
    for (; in != inEnd; ++in) size += kEscapeTable.length[*in];
    return size;
}

// One character through the table: eight bytes stored, moved on by its length. The caller
// guarantees eight bytes of room.
inline char* PutEscaped(char* next, unsigned char c) {
    std::memcpy(next, kEscapeTable.written[c].data(), 8);
    return next + kEscapeTable.length[c];
}

#if defined(__SSE2__)

// Sixteen bytes at a time: text is mostly characters kept as they are, and a compare of the
// whole block finds the few that are not without a table lookup per byte.
constexpr std::size_t kBlock = 16;

inline __m128i Equal(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }

// All ones in each byte below 32 (unsigned: bytes from 0x80 are kept).
inline __m128i Control(__m128i bytes) {
    return _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(31)), bytes);
}

inline __m128i MarkedPrintable(__m128i bytes) {
    __m128i marked = _mm_setzero_si128();
    for (const auto& scan : kMarkedPrintable) {
        const __m128i joined = scan.joined == 0 ? bytes : _mm_or_si128(bytes, _mm_set1_epi8(char(scan.joined)));
        marked = _mm_or_si128(marked, Equal(joined, scan.equal));
    }
    return marked;
}

// Each byte's escaped length: 1 kept, 5 marked, 0 a dropped control character, TAB, LF and CR
// as the table has them.
inline __m128i Lengths(__m128i bytes) {
    const __m128i kept = _mm_andnot_si128(Control(bytes), _mm_set1_epi8(1));
    const __m128i marked = _mm_and_si128(MarkedPrintable(bytes), _mm_set1_epi8(kMarkedLength - 1));
    const __m128i tab = _mm_and_si128(Equal(bytes, '\t'), _mm_set1_epi8(char(kEscapeTable.length['\t'])));
    const __m128i line = _mm_and_si128(_mm_or_si128(Equal(bytes, '\n'), Equal(bytes, '\r')),
                                       _mm_set1_epi8(char(kEscapeTable.length['\n'])));
    return _mm_add_epi8(_mm_add_epi8(kept, marked), _mm_or_si128(tab, line));
}

inline __m128i Load(const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
inline void Store(char* at, __m128i bytes) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes); }

// The bytes' lengths are summed per byte lane for as many blocks as cannot overflow a lane,
// then added up.
std::size_t EscapedSizeOfBlocks(const unsigned char*& in, const unsigned char* inEnd) {
    constexpr int kBlocksPerSum = 255 / kMarkedLength;
    std::size_t size = 0;
    while (std::size_t(inEnd - in) >= kBlock) {
        __m128i lanes = _mm_setzero_si128();
        for (int i = 0; i < kBlocksPerSum && std::size_t(inEnd - in) >= kBlock; ++i, in += kBlock) {
            lanes = _mm_add_epi8(lanes, Lengths(Load(in)));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        size += std::size_t(_mm_cvtsi128_si32(sums)) + std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
    return size;
}

// Per block, the block is stored sixteen bytes at once where it would go if kept whole; then for
// each character not kept, its escaping through the table, and the bytes after it stored again
// sixteen at once where they now go (what lies past their run is overwritten next). A block
// reads at most 32 bytes from its start and writes at most 96 from where it starts writing.
inline void WriteEscapedBlocks(char*& out, const char* end, const unsigned char*& from,
                               const unsigned char* inEnd) {
    constexpr std::ptrdiff_t kRead = 2 * kBlock;
    constexpr std::ptrdiff_t kWritten = kBlock * kMarkedLength + kBlock;
    char* next = out;  // locals, as in WriteEscapedBytes
    const unsigned char* in = from;
    while (inEnd - in >= kRead && end - next >= kWritten) {
        const __m128i bytes = Load(in);
        auto special = unsigned(_mm_movemask_epi8(_mm_or_si128(Control(bytes), MarkedPrintable(bytes))));
        Store(next, bytes);
        // `moved` is how far the block's bytes after those escaped so far have moved from where
        // they would go were the block kept whole: each escaping moves them on by its length less
        // the byte it replaces (back, for a dropped one, but never before where the block starts).
        std::ptrdiff_t moved = 0;
        for (; special != 0; special &= special - 1) {
            const auto at = std::ptrdiff_t(__builtin_ctz(special));
            const unsigned char c = in[at];
            std::memcpy(next + (moved + at), kEscapeTable.written[c].data(), 8);
            moved += std::ptrdiff_t{kEscapeTable.length[c]} - 1;
            Store(next + (moved + at + 1), Load(in + at + 1));
        }
        in += kBlock;
        next += moved + std::ptrdiff_t{kBlock};
    }
    out = next;
    from = in;
}

#else

// Without SSE2 every byte goes through the table.
std::size_t EscapedSizeOfBlocks(const unsigned char*&, const unsigned char*) { return 0; }
void WriteEscapedBlocks(char*&, const char*, const unsigned char*&, const unsigned char*) {}

#endif

// Writes from `from` while the escaped characters fit before `end`, moving `from` past them.
inline char* WriteEscapedBytes(char* next, const char* end, const unsigned char*& from,
                               const unsigned char* inEnd) {
    const unsigned char* in = from;  // a local: through the reference every store would reload it
    WriteEscapedBlocks(next, end, in, inEnd);
    // Eight bytes stored at a time while eight fit; the last few characters exactly.
    for (; in != inEnd && end - next >= 8; ++in) next = PutEscaped(next, *in);
    for (; in != inEnd && end - next >= kEscapeTable.length[*in]; ++in) {
        std::memcpy(next, kEscapeTable.written[*in].data(), kEscapeTable.length[*in]);
        next += kEscapeTable.length[*in];
    }
    from = in;
    return next;
}

// The decoding passes of RWReplaceEscapeChars, in their order.
struct DecodeRow {
    std::string_view reference;
    std::string_view character;
};

constexpr DecodeRow kDecodes[] = {
    {"&#38;", "&"}, {"&#35;", "#"}, {"&#59;", ";"}, {"&#62;", ">"},
    {"&#60;", "<"}, {"&#34;", "\""}, {"\n", "\r\n"},
};

// Every non-overlapping occurrence of `from`, left to right, in one pass.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t found = text.find(from); found != std::string::npos;
         found = text.find(from, start)) {
        out.append(text, start, found - start).append(to);
        start = found + from.size();
    }
    return out.append(text, start, std::string::npos);
}

bool IsNoDefault(const Variant& defaultValue) {
    return defaultValue.IsEmpty() || defaultValue.IsMissing();
}

}  // namespace

std::string RWGetAttrXML(const std::string& name, const Variant& value) {
    return ReportAndSwallow(kModule, "RWGetAttrXML", std::string(), [&] {
        std::string text = value.ToString();
        std::string attribute;
        attribute.reserve(name.size() + text.size() + 4);
        return attribute.append(" ").append(name).append("=\"").append(text).append("\"");
    });
}

std::string RWGetAttrXML2(const std::string& name, const Variant& value,
                          const Variant& defaultValue) {
    const bool leftOut = ReportAndSwallow(kModule, "RWGetAttrXML2", true, [&] {
        return !IsNoDefault(defaultValue) && VariantEquals(value, defaultValue);
    });
    if (leftOut) return {};
    return RWGetAttrXML(name, value);
}

bool RWGetXMLAttribute(Variant& value, const XMLDOMElement& element, const std::string& name) {
    return TrapSilently(false, [&] {
        if (element.IsNull()) throw RWError::MissingObject("XML element");
        auto text = element.GetAttribute(name);
        value = text ? Variant(std::move(*text)) : Variant::Null();
        return text.has_value();
    });
}

bool RWGetXMLAttributeDefault(Variant& value, const XMLDOMElement& element,
                              const std::string& name, const Variant& defaultValue) {
    return TrapSilently(false, [&] {
        if (element.IsNull()) throw RWError::MissingObject("XML element");
        auto text = element.GetAttribute(name);
        value = text ? Variant(std::move(*text)) : defaultValue;
        return true;
    });
}

std::size_t RWEscapedSize(std::string_view text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const inEnd = in + text.size();
    const std::size_t blocks = EscapedSizeOfBlocks(in, inEnd);
    return blocks + EscapedSizeOfBytes(in, inEnd);
}

void RWAppendEscaped(std::string& out, std::string_view text, std::size_t escapedSize) {
    // Escaped through a stack area a piece at a time and appended from there: resizing the string
    // to the whole escaped size first would fill megabytes with zeros only to overwrite them.
    constexpr std::size_t kPiece = 1024;
    char piece[kPiece * kMarkedLength];
    out.reserve(out.size() + escapedSize);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const inEnd = in + text.size();
    while (in != inEnd) {
        const auto* const partEnd = in + std::min<std::size_t>(kPiece, std::size_t(inEnd - in));
        const std::size_t room = std::min(escapedSize, sizeof piece);
        const std::size_t written = std::size_t(WriteEscapedBytes(piece, piece + room, in, partEnd) - piece);
        out.append(piece, written);
        escapedSize -= written;
        if (in != partEnd) break;  // cut at the size given
    }
}

char* RWWriteEscaped(char* next, std::string_view text, std::size_t escapedSize) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    return WriteEscapedBytes(next, next + escapedSize, in, in + text.size());
}

std::string RWReplaceWithEscapeChars(const std::string& text) {
    return ReportAndSwallow(kModule, "RWReplaceWithEscapeChars", std::string(), [&] {
        // Sized first: the text may be megabytes, mostly kept as it is.
        std::string out;
        RWAppendEscaped(out, text, RWEscapedSize(text));
        return out;
    });
}

std::string RWReplaceEscapeChars(const std::string& text) {
    return ReportAndSwallow(kModule, "RWReplaceEscapeChars", std::string(), [&] {
        std::string out = text;
        for (const auto& row : kDecodes) out = ReplaceAll(out, row.reference, row.character);
        return out;
    });
}

}  // namespace rw
