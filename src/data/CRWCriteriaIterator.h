#pragma once

#include <cstdint>
#include <memory>

#include "core/RWDoorway.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWCriteria;

// Walks a criteria list by position; the count is taken when the walk is made.
class CRWCriteriaIterator : public IZEPIterator, private RWOwnDoor {
public:
    // Keeps the list and its count and stands before the first criterion. Status 1.
    void Initialize(std::shared_ptr<CRWCriteria> criteria, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The CRWCriterion at the position; null, the failure reported, before the first MoveNext.
    UnknownPtr Current() override;
    bool MoveNext() override;
    void Reset() override;

private:
    int32_t count_ = 0;
    int32_t position_ = 0;
    std::shared_ptr<CRWCriteria> criteria_;
};

}  // namespace rw
