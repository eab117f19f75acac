#pragma once

#include <cstdint>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWStringConcatenator;
class Variant;

// Writes the pieces of an element straight into a builder, one after another, until one fails:
// the pieces after a failure are skipped, and Status answers Failed with the first failure's
// error information in `errorInfo`.
class RWXMLWriter {
public:
    RWXMLWriter(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) : buffer_(buffer), errorInfo_(errorInfo) {}

    // Markup as it stands.
    RWXMLWriter& Text(std::string_view text);
    // ` name="text"` with a text that needs no escaping (keys, IDs) as it stands.
    RWXMLWriter& Attribute(std::string_view name, std::string_view text);
    RWXMLWriter& Attribute(std::string_view name, int32_t number);
    // A double as NumberText writes it, with no string made; fails for NaN or an infinity (6).
    RWXMLWriter& Attribute(std::string_view name, double number);
    // ` name="value"` with the value's text form unescaped, as RWGetAttrXML writes it.
    RWXMLWriter& ValueAttribute(std::string_view name, const Variant& value);
    // As ValueAttribute, left out when the value equals `defaultValue` (unless that is Empty or
    // Missing), written as RWGetAttrXML2 writes it: a value it would not write is left out too.
    RWXMLWriter& ValueAttributeUnlessDefault(std::string_view name, const Variant& value, const Variant& defaultValue);
    // ` name="text"` with the text escaped in place (user text: captions, expressions).
    RWXMLWriter& EscapedAttribute(std::string_view name, std::string_view text);
    RWStatus Status() const { return status_; }

private:
    CRWStringConcatenator& buffer_;
    ErrorInfoPtr& errorInfo_;
    RWStatus status_ = RWStatus::Done;
};

}  // namespace rw
