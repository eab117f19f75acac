#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class Variant;

// The growable text buffer every XML writer appends to, so that a whole document, a clipboard
// payload or an undo record is built in one buffer: attributes are written and escaped straight
// into it, and TakeString moves the text out without a copy. The capacity counts bytes and at
// least doubles on each growth, so appending is amortised constant time; growing reserves room
// without filling it, and no more memory than the text needs and an eighth, or twice what is
// held, within the capacity.
class CRWStringConcatenator {
public:
    // Appends `text`, growing the buffer first when it would not fit. Failed, with the error
    // information and nothing appended, when the capacity would pass 2^31 - 1 (overflow, 6) or
    // memory runs out.
    void Append(std::string_view text, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends ` name="text"` with `text` escaped as RWReplaceWithEscapeChars escapes it, written
    // in place. Fails as Append fails, with nothing appended.
    void AppendEscapedAttribute(std::string_view name, std::string_view text, ErrorInfoPtr& errorInfo,
                                RWStatus& status);
    // Appends ` name="value"` with the value's text form unescaped, as RWGetAttrXML writes it.
    // Fails as Append fails, and for a value without a text form (Null, an object), with nothing
    // appended.
    void AppendAttribute(std::string_view name, const Variant& value, ErrorInfoPtr& errorInfo,
                         RWStatus& status);
    // The same for a text that needs no escaping (an ID, a key) and for a number, without making
    // a Variant or a text of them first. Fail as Append fails.
    void AppendAttribute(std::string_view name, std::string_view text, ErrorInfoPtr& errorInfo,
                         RWStatus& status);
    void AppendAttribute(std::string_view name, int32_t number, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A double as NumberText writes it; Failed, with nothing appended, for NaN or an infinity (6).
    void AppendAttribute(std::string_view name, double number, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The text appended since creation or the last Reset; empty when nothing was. A failure is
    // reported and answers the empty text.
    std::string GetString();
    // Moves the text appended out, without copying it; the builder is left without a buffer, as
    // a new one.
    std::string TakeString();
    // Gives a builder that has no buffer yet `capacity` bytes; a buffer that already exists is
    // kept as it is. Failed, with the error information, for a negative capacity (5).
    void Initialize(int32_t capacity, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Forgets the text appended; the buffer and its capacity stay for the next writer.
    void Reset();
    // Grows the buffer to twice the larger of `text`'s length and the capacity, keeping its
    // content. Failed as Append fails.
    void IncreaseBuffer(std::string_view text, ErrorInfoPtr& errorInfo, RWStatus& status);

    int32_t Capacity() const { return capacity_; }
    // Bytes appended since creation or the last Reset.
    std::size_t Length() const { return buffer_.size(); }

private:
    // IncreaseBuffer for a text of `size` bytes.
    void IncreaseBufferFor(std::size_t size, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Makes room for `size` more bytes, growing as IncreaseBuffer does; false when it failed.
    bool Room(std::size_t size, ErrorInfoPtr& errorInfo);
    // Runs `write` (which appends at most `size` bytes) inside the trap of `procedure`, after
    // making room.
    template <class Write>
    void Written(const char* procedure, std::size_t size, ErrorInfoPtr& errorInfo, RWStatus& status,
                 Write&& write);

    int32_t capacity_ = 0;
    std::string buffer_;  // holds exactly the text appended; its reserve covers the capacity
};

}  // namespace rw
