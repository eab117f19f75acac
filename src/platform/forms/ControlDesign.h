#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/forms/CControl.h"

namespace rw {

class CForm;

// One control of a form's design, as a row of the form's table. Geometry is in twips; a line
// takes its two ends (x1, y1, x2, y2) in the four places of the geometry.
struct ControlDesign {
    ControlKind kind;
    const char* name;
    int16_t index;  // -1: no control array
    float left, top, width, height;
    const char* caption = "";
    const char* container = nullptr;  // the frame it sits in; null for the form
    int16_t containerIndex = -1;
    const char* classId = nullptr;    // what an outside control is made from
};

// A new control of `kind`, not yet on a form.
std::shared_ptr<CControl> MakeControl(ControlKind kind, const char* name, int16_t index, const char* classId = nullptr);
// Makes the controls of `rows` on `form`, in their order, at their design places; a container
// must come before what it holds. What the form refuses raises as it does.
void DesignControls(CForm& form, std::span<const ControlDesign> rows);

}  // namespace rw
