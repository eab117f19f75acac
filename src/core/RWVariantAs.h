#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "reportwriting/Variant.h"

namespace rw {

// The value converted to one of the model's member types (Long, Boolean, Double, text) by the
// platform's conversion of that type; raises as the conversion does (13, 6, 94).
template <class T>
T VariantAs(const Variant& value) {
    if constexpr (std::is_same_v<T, int32_t>) return value.ToLong();
    if constexpr (std::is_same_v<T, bool>) return value.ToBool();
    if constexpr (std::is_same_v<T, double>) return value.ToDouble();
    if constexpr (std::is_same_v<T, std::string>) return value.ToString();
}

}  // namespace rw
