/*
 * Chains the parts of an XML element into one shared buffer. Each method returns the writer, so
 * calls can follow one another, and tests the status kept from earlier calls before it appends.
 * The append calls get that status and the error information to fill in, so a caller can write a
 * whole chain and ask for the status once at its end.
 */
#include "core/RWXMLWriter.h"

#include <cmath>
#include <string>

#include "core/CRWStringConcatenator.h"
#include "core/modRWXML.h"
#include "reportwriting/Variant.h"

namespace rw {

RWXMLWriter& RWXMLWriter::Text(std::string_view text) {
    if (status_ != RWStatus::Failed) buffer_.Append(text, errorInfo_, status_);
    return *this;
}

RWXMLWriter& RWXMLWriter::Attribute(std::string_view name, std::string_view text) {
    if (status_ != RWStatus::Failed) buffer_.AppendAttribute(name, text, errorInfo_, status_);
    return *this;
}

RWXMLWriter& RWXMLWriter::Attribute(std::string_view name, int32_t number) {
    if (status_ != RWStatus::Failed) buffer_.AppendAttribute(name, number, errorInfo_, status_);
    return *this;
}

RWXMLWriter& RWXMLWriter::Attribute(std::string_view name, double number) {
    if (status_ != RWStatus::Failed) buffer_.AppendAttribute(name, number, errorInfo_, status_);
    return *this;
}

RWXMLWriter& RWXMLWriter::ValueAttribute(std::string_view name, const Variant& value) {
    if (status_ != RWStatus::Failed) buffer_.AppendAttribute(name, value, errorInfo_, status_);
    return *this;
}

namespace {

// A value whose comparison with a default of its own type and whose text cannot fail.
bool IsPlainScalar(const Variant& value) {
    switch (value.Type()) {
        case VariantType::Bool:
        case VariantType::I2:
        case VariantType::I4:
        case VariantType::String: return true;
        // NaN and the infinities have no number text, so they take the route that can fail.
        case VariantType::R8: return std::isfinite(value.ToDouble());
        default: return false;
    }
}

}  // namespace

RWXMLWriter& RWXMLWriter::ValueAttributeUnlessDefault(std::string_view name, const Variant& value,
                                                      const Variant& defaultValue) {
    if (status_ == RWStatus::Failed) return *this;
    const bool noDefault = defaultValue.IsEmpty() || defaultValue.IsMissing();
    // Only a plain value with a default of the same type, or with none, is compared here. An I4 5
    // against an I2 5 goes to RWGetAttrXML2, although the numbers match.
    if (!IsPlainScalar(value) || (!noDefault && defaultValue.Type() != value.Type())) {
        // Conversions and failures are RWGetAttrXML2's to decide, as they always were.
        return Text(RWGetAttrXML2(std::string(name), value, defaultValue));
    }
    // An I4 5 with default I4 5 writes nothing; with an Empty default it is written.
    if (!noDefault && VariantEquals(value, defaultValue)) return *this;
    return ValueAttribute(name, value);
}

RWXMLWriter& RWXMLWriter::EscapedAttribute(std::string_view name, std::string_view text) {
    if (status_ != RWStatus::Failed) buffer_.AppendEscapedAttribute(name, text, errorInfo_, status_);
    return *this;
}

}  // namespace rw
