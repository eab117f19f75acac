#pragma once

#include "platform/forms/CControl.h"

namespace rw {

// A line from (X1, Y1) to (X2, Y2), in twips; the frame's geometry is not used.
class CLine : public CControl {
public:
    explicit CLine(std::string name, int16_t index = -1) : CControl(std::move(name), ControlKind::Line, index) {}

    float X1() const { return x1_; }
    float Y1() const { return y1_; }
    float X2() const { return x2_; }
    float Y2() const { return y2_; }
    void SetX1(float x) { Change(x1_, x, FormProperty::Left); }
    void SetY1(float y) { Change(y1_, y, FormProperty::Top); }
    void SetX2(float x) { Change(x2_, x, FormProperty::Width); }
    void SetY2(float y) { Change(y2_, y, FormProperty::Height); }

private:
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

}  // namespace rw
