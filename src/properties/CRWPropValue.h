#pragma once

#include <cstdint>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWPropValue.h"
#include "reportwriting/Variant.h"

namespace rw {

// One (property id, value) pair of a property-value list, set once when it is made.
class CRWPropValue : public IZEPRWPropValue, private RWOwnDoor {
public:
    // Stores the id and the library's own copy of the value (an object value stays shared). A
    // failure is reported and leaves the pair as it was.
    void Initialize(int32_t prop, const Variant& value);

    int32_t Prop() override {
        Pass();
        return prop_;
    }
    Variant Value() override {
        Pass();
        return value_;
    }

private:
    int32_t prop_ = 0;
    Variant value_;
};

}  // namespace rw
