#pragma once

#include <cstdint>
#include <vector>

#include "reportwriting/IObjectBrowser.h"

namespace rw {

// The subtypes an object browser lists, in the order they were added; repeats are kept.
class CSubtypeFilter : public ISubtypeFilter {
public:
    void Clear() override { subtypes_.clear(); }
    void Add(int32_t& subtype) override { subtypes_.push_back(subtype); }
    const std::vector<int32_t>& Subtypes() const { return subtypes_; }

private:
    std::vector<int32_t> subtypes_;
};

}  // namespace rw
