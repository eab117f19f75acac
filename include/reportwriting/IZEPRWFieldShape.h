#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"

namespace rw {

// A shape field's own properties as the host sees them. They apply without asking whether the
// property is offered; a weight below 1 is ignored without a word and a radius brought into
// 1..20. Whether the corners are rounded is read only: its let does nothing. Every member raises
// a ComError on failure.
class IZEPRWFieldShape : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{D2DED8A5-CB81-40F0-A30B-A8AC0C178356}";

    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
    virtual int32_t LineColor() = 0;
    virtual void SetLineColor(int32_t value) = 0;
    virtual int32_t LineStyle() = 0;
    virtual void SetLineStyle(int32_t value) = 0;
    virtual int32_t LineWeight() = 0;
    virtual void SetLineWeight(int32_t value) = 0;
    virtual int32_t RoundedCornerRadius() = 0;
    virtual void SetRoundedCornerRadius(int32_t value) = 0;
    virtual bool RoundedCorners() = 0;
    virtual void SetRoundedCorners(bool value) = 0;
    virtual bool RoundedCornersOnTopOnly() = 0;
    virtual void SetRoundedCornersOnTopOnly(bool value) = 0;
};

}  // namespace rw
