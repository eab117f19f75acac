#pragma once

#include "platform/forms/CControl.h"

namespace rw {

// A shape drawn on the form; this model knows the rectangle only.
class CShape : public CControl {
public:
    explicit CShape(std::string name, int16_t index = -1) : CControl(std::move(name), ControlKind::Shape, index) {}
};

}  // namespace rw
