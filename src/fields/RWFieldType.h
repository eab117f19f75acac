#pragma once

#include <cstdint>

namespace rw {

// The kind of a field.
enum class RWFieldType : int32_t {
    GridGraph = 1,
    HTML = 2,
    Image = 3,
    Line = 4,
    Panel = 5,
    PanelStack = 6,
    Selector = 7,
    Shape = 8,
    Text = 9
};

}  // namespace rw
