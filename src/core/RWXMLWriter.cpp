#include "core/RWXMLWriter.h"

#include "core/CRWStringConcatenator.h"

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

RWXMLWriter& RWXMLWriter::ValueAttribute(std::string_view name, const Variant& value) {
    if (status_ != RWStatus::Failed) buffer_.AppendAttribute(name, value, errorInfo_, status_);
    return *this;
}

RWXMLWriter& RWXMLWriter::EscapedAttribute(std::string_view name, std::string_view text) {
    if (status_ != RWStatus::Failed) buffer_.AppendEscapedAttribute(name, text, errorInfo_, status_);
    return *this;
}

}  // namespace rw
