#pragma once

#include <cstdint>

#include "reportwriting/IZEPRWPropValue.h"
#include "reportwriting/Variant.h"

namespace rw {

// One (property id, value) pair of a property-value list, set once when it is made.
class CRWPropValue : public IZEPRWPropValue {
public:
    // Stores the id and the library's own copy of the value (an object value stays shared). A
    // failure is reported and leaves the pair as it was.
    void Initialize(int32_t prop, const Variant& value);

    int32_t Prop() override { return prop_; }
    Variant Value() override { return value_; }

private:
    int32_t prop_ = 0;
    Variant value_;
};

}  // namespace rw
