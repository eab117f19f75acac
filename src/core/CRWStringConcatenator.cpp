/*
 * Builds XML text in one string: each append works out its exact byte count, makes room for it,
 * and then writes. The append methods end in Written, which traps errors and asks Room for space;
 * Room calls IncreaseBufferFor when the count would pass capacity_. Values and numbers are first
 * turned into text, then take the same path as plain text. Initialize is optional, since a builder
 * with capacity 0 grows on its first non-empty append.
 */
#include "core/CRWStringConcatenator.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <utility>

#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "reportwriting/Variant.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWStringConcatenator";
// capacity_ is an int32_t, so growth is computed in 64 bits and clamped to this before it is
// narrowed.
constexpr int64_t kLargestCapacity = std::numeric_limits<int32_t>::max();

[[noreturn]] void RaiseTooLarge() {
    throw RWError(errors::Overflow, "The text would exceed the largest buffer a builder can hold");
}

// ` name="` and `"`: the bytes an attribute adds around its value.
std::size_t AttributeFrame(std::string_view name) { return name.size() + 4; }

// The longest attribute put together on the stack before it is appended.
constexpr std::size_t kShortAttribute = 128;

}  // namespace

// The size is settled before anything is written, so a refused growth leaves the text as it was.
// An empty append is Done at once, even with no buffer. When Room fails, errorInfo is already
// filled, so the body answers Failed instead of raising again.
template <class Write>
void CRWStringConcatenator::Written(const char* procedure, std::size_t size, ErrorInfoPtr& errorInfo,
                                    RWStatus& status, Write&& write) {
    status = RWStatus::Failed;
    status = Trapped(kClass, procedure, errorInfo, [&] {
        if (size == 0) return RWStatus::Done;
        if (!Room(size, errorInfo)) return RWStatus::Failed;
        write();
        return RWStatus::Done;
    });
}

void CRWStringConcatenator::Append(std::string_view text, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Written("Append", text.size(), errorInfo, status, [&] { buffer_.append(text); });
}

void CRWStringConcatenator::AppendEscapedAttribute(std::string_view name, std::string_view text,
                                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Measured once and used twice: as the room to ask for and as the size handed to
    // RWAppendEscaped. The two must agree, or the text could outgrow the capacity just checked.
    const std::size_t escaped = RWEscapedSize(text);
    Written("AppendEscapedAttribute", AttributeFrame(name) + escaped, errorInfo, status, [&] {
        buffer_.append(" ").append(name).append("=\"");
        RWAppendEscaped(buffer_, text, escaped);
        buffer_.push_back('"');
    });
}

void CRWStringConcatenator::AppendAttribute(std::string_view name, const Variant& value,
                                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = RWStatus::Failed;
    std::string text;
    const RWStatus formed = Trapped(kClass, "AppendAttribute", errorInfo, [&] {
        text = value.ToString();
        return RWStatus::Done;
    });
    // The caller then sees the Failed set at the top, and the buffer has not been touched.
    if (formed == RWStatus::Failed) return;
    AppendAttribute(name, std::string_view(text), errorInfo, status);
}

void CRWStringConcatenator::AppendAttribute(std::string_view name, std::string_view text,
                                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    const std::size_t size = AttributeFrame(name) + text.size();
    Written("AppendAttribute", size, errorInfo, status, [&] {
        // Most attributes are short: put them together on the stack and append them at once.
        char piece[kShortAttribute];
        // The limit covers the frame too: a 2-byte name leaves 122 bytes of text (2 + 4 + 122 =
        // 128), and one byte more takes this branch.
        if (size > sizeof piece) {
            buffer_.append(" ").append(name).append("=\"").append(text).push_back('"');
            return;
        }
        char* at = piece;
        *at++ = ' ';
        at = std::copy(name.begin(), name.end(), at);
        *at++ = '=';
        *at++ = '"';
        at = std::copy(text.begin(), text.end(), at);
        *at = '"';
        buffer_.append(piece, size);
    });
}

void CRWStringConcatenator::AppendAttribute(std::string_view name, int32_t number, ErrorInfoPtr& errorInfo,
                                            RWStatus& status) {
    // The longest int32_t, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    AppendAttribute(name, std::string_view(digits, std::size_t(written.ptr - digits)), errorInfo, status);
}

void CRWStringConcatenator::AppendAttribute(std::string_view name, double number, ErrorInfoPtr& errorInfo,
                                            RWStatus& status) {
    status = RWStatus::Failed;
    char digits[kNumberTextRoom];
    std::string_view text;
    const RWStatus formed = Trapped(kClass, "AppendAttribute", errorInfo, [&] {
        text = NumberTextInto(number, digits);
        return RWStatus::Done;
    });
    if (formed == RWStatus::Failed) return;
    AppendAttribute(name, text, errorInfo, status);
}

std::string CRWStringConcatenator::GetString() {
    return ReportAndSwallow(kClass, "GetString", std::string(), [&] { return buffer_; });
}

std::string CRWStringConcatenator::TakeString() {
    // Without this, Room would count on space that left with the string, and Initialize would
    // refuse to reserve again.
    capacity_ = 0;
    return std::exchange(buffer_, std::string());
}

void CRWStringConcatenator::Initialize(int32_t capacity, ErrorInfoPtr& errorInfo,
                                       RWStatus& status) {
    status = RWStatus::Failed;
    status = Trapped(kClass, "Initialize", errorInfo, [&] {
        if (capacity < 0) {
            throw RWError(errors::InvalidProcedureCall, "A builder's capacity cannot be negative");
        }
        if (capacity_ == 0) {
            // Reserved before capacity_ is set, so a failed allocation leaves the builder
            // uninitialized.
            buffer_.reserve(size_t(capacity));
            capacity_ = capacity;
        }
        return RWStatus::Done;
    });
}

void CRWStringConcatenator::Reset() { buffer_.clear(); }

void CRWStringConcatenator::IncreaseBuffer(std::string_view text, ErrorInfoPtr& errorInfo,
                                           RWStatus& status) {
    IncreaseBufferFor(text.size(), errorInfo, status);
}

void CRWStringConcatenator::IncreaseBufferFor(std::size_t size, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "IncreaseBuffer", errorInfo, status, [&] {
        // Checked before the clamp below, which therefore still leaves room for the whole text.
        if (int64_t(buffer_.size()) + int64_t(size) > kLargestCapacity) RaiseTooLarge();
        const int64_t larger = std::max<int64_t>(int64_t(size), int64_t(capacity_));
        const auto capacity = std::min<int64_t>(2 * larger, kLargestCapacity);
        // Memory is taken as the text needs it within that capacity: doubling what is held, or,
        // for one text larger than all before it, that text and an eighth more, so that a 10 MB
        // attribute does not hold 20 MB.
        const int64_t needed = int64_t(buffer_.size()) + int64_t(size);
        // With 90 bytes held in a buffer of 100, 20 more give capacity 200 and reserve 200; 1000
        // more give capacity 2000 but reserve only 1226 (1090 + 136).
        const int64_t held = std::max(2 * int64_t(buffer_.capacity()), needed + needed / 8);
        buffer_.reserve(size_t(std::min(held, capacity)));
        capacity_ = int32_t(capacity);
        return RWStatus::Done;
    });
}

bool CRWStringConcatenator::Room(std::size_t size, ErrorInfoPtr& errorInfo) {
    // Compares with capacity_, not with the memory reserved, which may be less; the string then
    // grows by itself during the write.
    if (int64_t(buffer_.size()) + int64_t(size) <= int64_t(capacity_)) return true;
    RWStatus grown = RWStatus::Failed;
    IncreaseBufferFor(size, errorInfo, grown);
    return grown != RWStatus::Failed;
}

}  // namespace rw
