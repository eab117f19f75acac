#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The growable text buffer every XML writer appends to, so that a whole document, a clipboard
// payload or an undo record is built in one buffer and copied once, by GetString. The capacity
// counts bytes and at least doubles on each growth, so appending is amortised constant time.
class CRWStringConcatenator {
public:
    // Appends `text`, growing the buffer first when it would not fit. Failed, with the error
    // information and nothing appended, when the capacity would pass 2^31 - 1 (overflow, 6) or
    // memory runs out.
    void Append(const std::string& text, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The text appended since creation or the last Reset; empty when nothing was. A failure is
    // reported and answers the empty text.
    std::string GetString();
    // Gives a builder that has no buffer yet `capacity` bytes; a buffer that already exists is
    // kept as it is. Failed, with the error information, for a negative capacity (5).
    void Initialize(int32_t capacity, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Forgets the text appended; the buffer and its capacity stay for the next writer.
    void Reset();
    // Grows the buffer to twice the larger of `text`'s length and the capacity, keeping its
    // content. Failed as Append fails.
    void IncreaseBuffer(const std::string& text, ErrorInfoPtr& errorInfo, RWStatus& status);

    int32_t Capacity() const { return int32_t(buffer_.size()); }

private:
    int32_t usedLength_ = 0;
    std::string buffer_;  // its size is the capacity; bytes past the used length are filler
};

}  // namespace rw
