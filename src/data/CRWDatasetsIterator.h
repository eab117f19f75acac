#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IZEPIterator.h"

namespace rw {

class CRWDatasets;

// Walks the datasets by position. The count is taken when the walk is made: later additions are
// not reached, and a position a removal emptied answers null from Current (the failure
// reported).
class CRWDatasetsIterator : public IZEPIterator {
public:
    // Keeps the list and its count and stands before the first dataset.
    void Initialize(std::shared_ptr<CRWDatasets> datasets);
    // The CRWDataset at the position; null before the first MoveNext.
    UnknownPtr Current() override;
    bool MoveNext() override;
    void Reset() override { position_ = 0; }

private:
    std::shared_ptr<CRWDatasets> datasets_;
    int32_t count_ = 0;
    int32_t position_ = 0;
};

}  // namespace rw
