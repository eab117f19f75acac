#pragma once

#include <memory>

#include "fields/simple/CRWFieldKindFace.h"
#include "fields/simple/CRWFieldShape.h"
#include "reportwriting/IZEPRWFieldShape.h"

namespace rw {

// A shape handle as the host sees it, as a field and as a shape; the shape's members apply
// without a support check. Whether the corners are rounded is only read: that let does nothing.
class CRWFieldShapeFace : public CRWFieldKindFace, public IZEPRWFieldShape {
public:
    explicit CRWFieldShapeFace(std::shared_ptr<CRWFieldShape> shape) : CRWFieldKindFace(std::move(shape)) {}

    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
    RW_KIND_FACE_PAIR(CRWFieldShape, int32_t, LineColor)
    RW_KIND_FACE_PAIR(CRWFieldShape, int32_t, LineStyle)
    RW_KIND_FACE_PAIR(CRWFieldShape, int32_t, LineWeight)
    RW_KIND_FACE_PAIR(CRWFieldShape, int32_t, RoundedCornerRadius)
    bool RoundedCorners() override {
        return CallKind<CRWFieldShape>([](CRWFieldShape& shape) { return shape.RoundedCorners(); });
    }
    void SetRoundedCorners(bool) override { Pass(); }
    RW_KIND_FACE_PAIR(CRWFieldShape, bool, RoundedCornersOnTopOnly)
};

}  // namespace rw
