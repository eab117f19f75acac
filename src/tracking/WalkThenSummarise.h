#pragma once

#include <utility>

namespace rw {

// Runs `walk`, then `summary`, also when the walk fails part-way: the fields changed before the
// failure are announced, and the failure follows.
template <class Walk, class Summary>
void WalkThenSummarise(Walk&& walk, Summary&& summary) {
    try {
        std::forward<Walk>(walk)();
    } catch (...) {
        summary();
        throw;
    }
    summary();
}

}  // namespace rw
