#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"

namespace rw {

// A line field's own properties as the host sees them. They apply without asking whether the
// property is offered; a negative length is ignored without a word. Every member raises a
// ComError on failure (5, the old value kept, for any other length that is not finite).
class IZEPRWFieldLine : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{998CE367-4A0A-4524-8F4E-6B12C42A3265}";

    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
    virtual int32_t LineColor() = 0;
    virtual void SetLineColor(int32_t value) = 0;
    // Inches: the width of a horizontal line, the height of a vertical one.
    virtual double LineLength() = 0;
    virtual void SetLineLength(double value) = 0;
    virtual int32_t LineLengthMode() = 0;
    virtual void SetLineLengthMode(int32_t value) = 0;
    // 0 horizontal, 1 vertical; turning the line moves its length to the other axis.
    virtual int32_t LineOrientation() = 0;
    virtual void SetLineOrientation(int32_t value) = 0;
    virtual int32_t LineStyle() = 0;
    virtual void SetLineStyle(int32_t value) = 0;
    virtual int32_t LineWeight() = 0;
    virtual void SetLineWeight(int32_t value) = 0;
};

}  // namespace rw
