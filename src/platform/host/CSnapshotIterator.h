#pragma once

#include <cstddef>
#include <vector>

#include "reportwriting/IZEPIterator.h"

namespace rw {

// Walks a list of objects taken when it was made; later changes to their source do not reach it.
class CSnapshotIterator : public IZEPIterator {
public:
    explicit CSnapshotIterator(std::vector<UnknownPtr> items) : items_(std::move(items)) {}

    UnknownPtr Current() override;
    bool MoveNext() override;
    void Reset() override { position_ = 0; }

private:
    std::vector<UnknownPtr> items_;
    size_t position_ = 0;  // 1-based; 0 before the first item, size + 1 past the last
};

}  // namespace rw
