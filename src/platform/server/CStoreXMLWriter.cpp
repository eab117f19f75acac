#include "platform/server/CStoreXMLWriter.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/server/ServerCommon.h"
#include "platform/server/StoreValue.h"

namespace rw::server {

namespace {

// The bytes of an attribute value that are written as references.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < 32; ++c) table[c] = true;
    table['&'] = table['<'] = table['"'] = true;
    return table;
}();

// False, with `text` cut short, at a NUL: XML has no way to write one, and a reference to it reads
// back as the end of the value.
bool AppendEscaped(std::string& text, std::string_view value) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (!kEscaped[c]) continue;
        text.append(value.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '"': text += "&quot;"; break;
            case '\0': return false;
            default: {
                const char reference[] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
                text.append(reference, sizeof reference);
            }
        }
    }
    text.append(value.data() + run, value.size() - run);
    return true;
}

[[noreturn, gnu::cold]] void RefuseNul(std::string_view attribute, const char* element) {
    Fail(failures::InvalidArgument, "The " + std::string(attribute) + " of a <" + element +
                                        "> element holds a NUL character, which a server file has no way to write");
}

}  // namespace

CStoreXMLWriter::CStoreXMLWriter(std::size_t expectedSize) {
    text_.reserve(expectedSize);
    text_ += "<?xml version=\"1.0\"?>\n";
}

void CStoreXMLWriter::Open(const char* name) {
    EndStartTag();
    Indent();
    text_ += '<';
    text_ += name;
    open_.push_back(name);
    startTagOpen_ = true;
}

// Placed at the start of a cache line: a store's save spends a third of its time here, and where
// the linker happened to put it (moved by changes to other code) swung the save by 15-20 %.
[[gnu::aligned(64)]] void CStoreXMLWriter::Attribute(std::string_view name, std::string_view value) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    if (!AppendEscaped(text_, value)) RefuseNul(name, open_.back());
    text_ += '"';
}

void CStoreXMLWriter::Attribute(std::string_view name, int64_t value) {
    char digits[24];
    AppendNumber(name, digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void CStoreXMLWriter::Attribute(std::string_view name, uint64_t value) {
    char digits[24];
    AppendNumber(name, digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void CStoreXMLWriter::Value(std::string_view name, const Variant& value) { Attribute(name, StoreValue::Text(value)); }

void CStoreXMLWriter::AppendNumber(std::string_view name, const char* digits, const char* end) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    text_.append(digits, end);
    text_ += '"';
}

void CStoreXMLWriter::Close() {
    const char* name = open_.back();
    open_.pop_back();
    if (startTagOpen_) {
        text_ += " />\n";
        startTagOpen_ = false;
        return;
    }
    Indent();
    text_ += "</";
    text_ += name;
    text_ += ">\n";
}

void CStoreXMLWriter::ExpectMore(std::size_t count, std::size_t each) {
    text_.reserve(text_.size() + count * (each + each / 8));
}

void CStoreXMLWriter::EndStartTag() {
    if (!startTagOpen_) return;
    text_ += ">\n";
    startTagOpen_ = false;
}

void CStoreXMLWriter::Indent() { text_.append(2 * open_.size(), ' '); }

}  // namespace rw::server
