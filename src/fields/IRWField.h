#pragma once

#include <cstdint>
#include <string>

#include "fields/RWFieldType.h"
#include "formatting/IRWBorders.h"
#include "reportwriting/IUnknown.h"

namespace rw {

// The members every field kind answers alike. A field taken from an iterator may be a handle that
// the iterator re-points at the next field of its kind; keep its ID, not the field, to come back
// to it. Each getter answers the value stored for the field; coordinates and sizes are inches,
// relative to the field's container.
class IRWField : public virtual IRWBorders {
public:
    virtual int32_t BackColor() = 0;
    virtual int32_t BackStyle() = 0;
    // The four colours derived from the back colour for a 3-D border.
    virtual int32_t Border3DColorBottom() = 0;
    virtual int32_t Border3DColorLeft() = 0;
    virtual int32_t Border3DColorRight() = 0;
    virtual int32_t Border3DColorTop() = 0;
    virtual int32_t Border3DEffect() = 0;
    virtual int32_t Border3DWeight() = 0;
    // The key of the field's node in the server definition; empty until the field is there.
    virtual std::string COMKey() = 0;
    virtual bool DropShadow() = 0;
    virtual int32_t DropShadowDepth() = 0;
    virtual RWFieldType FieldType() = 0;
    virtual int32_t GradientColor() = 0;
    virtual int32_t GradientVariant() = 0;
    virtual double Height() = 0;
    virtual int32_t HeightMode() = 0;
    virtual double Left() = 0;
    virtual int32_t LightDirection() = 0;
    virtual std::string Name() = 0;
    // Whether the property applies to this field; false for an id the catalogue does not know.
    virtual bool Supports(int32_t propertyId) = 0;
    virtual std::string Tooltip() = 0;
    virtual double Top() = 0;
    virtual bool Visible() = 0;
    virtual double Width() = 0;
    virtual int32_t WidthMode() = 0;
    // The 1-based position among the children of the field's parent in the registry; 1 is the back.
    virtual int32_t ZOrder() = 0;
};

}  // namespace rw
