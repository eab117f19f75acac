#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWPropValue;
class CRWPropValues;

// A forward cursor over a property-value list. It takes the list's count once, when it is
// initialised: pairs appended afterwards are never visited, not even after Reset.
class CRWPropValuesIterator {
public:
    // Binds the cursor to `list` before its first pair. Failed (error 91) for no list.
    void Initialize(const std::shared_ptr<CRWPropValues>& list, ErrorInfoPtr& errorInfo,
                    RWStatus& status);

    // The pair at the current position; null (and a reported failure) before the first
    // MoveNext, after Reset, or when the cursor was never bound to a list.
    std::shared_ptr<CRWPropValue> Current();
    // Steps to the next pair; false, staying on the last pair, once the count is reached.
    bool MoveNext();
    void Reset() { position_ = 0; }

private:
    std::shared_ptr<CRWPropValues> list_;
    int32_t count_ = 0;
    int32_t position_ = 0;
};

}  // namespace rw
