#pragma once

#include <cstdint>

namespace rw {

// What the selection of a layout holds.
enum class RWSelectionMode : int32_t {
    None = 0,
    Document = 1,
    Fields = 2,
    Layout = 3,
    Subsection = 4
};

}  // namespace rw
