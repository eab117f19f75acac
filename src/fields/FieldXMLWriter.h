#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/RWPutText.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWStringConcatenator;

// Gathers the text of a field's element in a scratch area and hands it to the builder in one
// append per Flush, so that the hundred-odd short pieces of an "eF" cost a copy each instead of a
// trapped append each. The builder receives exactly the text the pieces would have given it one
// by one; a failure is the builder's own (reported by it, with what came before in the builder).
// The scratch area is kept from one Flush to the next: one writer serves a whole walk of fields.
class FieldXMLWriter {
public:
    FieldXMLWriter(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) : buffer_(buffer), errorInfo_(errorInfo) {}
    FieldXMLWriter(const FieldXMLWriter&) = delete;
    FieldXMLWriter& operator=(const FieldXMLWriter&) = delete;

    // Markup as it stands.
    void Text(std::string_view text) { at_ = PutText(Room(text.size()), text); }
    // ` name="text"` with a text that needs no escaping (keys, IDs) as it stands.
    void Attribute(std::string_view name, std::string_view text) {
        char* at = Opening(Room(name.size() + text.size() + 4), name);
        at = PutText(at, text);
        *at++ = '"';
        at_ = at;
    }
    void Attribute(std::string_view name, int32_t number);
    // A double as NumberText writes it. NaN or an infinity has no text: what is gathered is
    // handed over, then the builder is asked for the attribute and reports it; Failed then.
    RWStatus Attribute(std::string_view name, double number);
    // ` name="text"` with the text escaped as RWReplaceWithEscapeChars escapes it.
    void EscapedAttribute(std::string_view name, std::string_view text);
    // Hands what is gathered to the builder; the builder's status (Done when nothing was gathered).
    RWStatus Flush();

private:
    static constexpr std::size_t kInline = 4096;

    // Room for `size` more bytes at at_.
    char* Room(std::size_t size) { return std::size_t(end_ - at_) >= size ? at_ : Grow(size); }
    char* Grow(std::size_t size);
    // ` name="` at `at`; the end of it.
    static char* Opening(char* at, std::string_view name) {
        *at++ = ' ';
        at = PutText(at, name);
        *at++ = '=';
        *at++ = '"';
        return at;
    }

    CRWStringConcatenator& buffer_;
    ErrorInfoPtr& errorInfo_;
    std::unique_ptr<char[]> heap_;  // the scratch area once it outgrew inline_
    char* begin_ = inline_;
    char* at_ = inline_;
    char* end_ = inline_ + kInline;
    char inline_[kInline];
};

}  // namespace rw
