#include "fields/FieldXMLWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/CRWStringConcatenator.h"
#include "core/modRWXML.h"
#include "reportwriting/Variant.h"

namespace rw {

void FieldXMLWriter::Attribute(std::string_view name, int32_t number) {
    // The digits go straight into the scratch area: a field has a dozen of these.
    constexpr std::size_t kDigits = 11;  // "-2147483648"
    char* at = Opening(Room(name.size() + kDigits + 4), name);
    // Most are a single digit (colours and styles at 0).
    if (static_cast<uint32_t>(number) < 10) *at++ = static_cast<char>('0' + number);
    else at = std::to_chars(at, at + kDigits, number).ptr;
    *at++ = '"';
    at_ = at;
}

RWStatus FieldXMLWriter::Attribute(std::string_view name, double number) {
    if (!std::isfinite(number)) {
        if (Flush() == RWStatus::Failed) return RWStatus::Failed;
        RWStatus status = RWStatus::Failed;
        buffer_.AppendAttribute(name, number, errorInfo_, status);
        return status;
    }
    char* at = PutNumberText(Opening(Room(name.size() + kNumberTextRoom + 4), name), number);
    *at++ = '"';
    at_ = at;
    return RWStatus::Done;
}

void FieldXMLWriter::EscapedAttribute(std::string_view name, std::string_view text) {
    // A short text is given room for its longest escaping (a character never takes more than
    // eight bytes) instead of being measured first, so that every character is stored eight bytes
    // at a time; a long one is measured, so that the scratch area grows only by what it needs.
    constexpr std::size_t kShort = 256;
    constexpr std::size_t kWidest = 8;
    const std::size_t room = text.size() <= kShort ? kWidest * text.size() : RWEscapedSize(text);
    char* at = Opening(Room(name.size() + room + 4), name);
    at = RWWriteEscaped(at, text, room);
    *at++ = '"';
    at_ = at;
}

RWStatus FieldXMLWriter::Flush() {
    RWStatus status = RWStatus::Done;
    if (at_ != begin_) buffer_.Append(std::string_view(begin_, std::size_t(at_ - begin_)), errorInfo_, status);
    at_ = begin_;
    return status;
}

char* FieldXMLWriter::Grow(std::size_t size) {
    const std::size_t used = std::size_t(at_ - begin_);
    const std::size_t capacity = std::max(2 * std::size_t(end_ - begin_), used + size);
    std::unique_ptr<char[]> larger(new char[capacity]);  // not zero-filled
    std::memcpy(larger.get(), begin_, used);
    heap_ = std::move(larger);
    begin_ = heap_.get();
    at_ = begin_ + used;
    end_ = begin_ + capacity;
    return at_;
}

}  // namespace rw
