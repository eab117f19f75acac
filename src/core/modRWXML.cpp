#include "core/modRWXML.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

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
    std::size_t size = 0;
    for (const char c : text) size += kEscapeTable.length[static_cast<unsigned char>(c)];
    return size;
}

void RWAppendEscaped(std::string& out, std::string_view text, std::size_t escapedSize) {
    const size_t start = out.size();
    out.resize(start + escapedSize);
    char* const next = RWWriteEscaped(out.data() + start, text, escapedSize);
    out.resize(static_cast<size_t>(next - out.data()));  // only shorter when the size was wrong
}

char* RWWriteEscaped(char* next, std::string_view text, std::size_t escapedSize) {
    char* const end = next + escapedSize;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const inEnd = in + text.size();
    // Eight bytes stored at a time while eight fit; the last few characters exactly.
    for (; in != inEnd && end - next >= 8; ++in) {
        std::memcpy(next, kEscapeTable.written[*in].data(), 8);
        next += kEscapeTable.length[*in];
    }
    for (; in != inEnd && end - next >= kEscapeTable.length[*in]; ++in) {
        std::memcpy(next, kEscapeTable.written[*in].data(), kEscapeTable.length[*in]);
        next += kEscapeTable.length[*in];
    }
    return next;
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
