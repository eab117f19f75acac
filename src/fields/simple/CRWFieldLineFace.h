#pragma once

#include <memory>

#include "fields/simple/CRWFieldKindFace.h"
#include "fields/simple/CRWFieldLine.h"
#include "reportwriting/IZEPRWFieldLine.h"

namespace rw {

// A line handle as the host sees it, as a field and as a line; the line's members apply without
// a support check.
class CRWFieldLineFace : public CRWFieldKindFace, public IZEPRWFieldLine {
public:
    explicit CRWFieldLineFace(std::shared_ptr<CRWFieldLine> line) : CRWFieldKindFace(std::move(line)) {}

    std::shared_ptr<IZEPRWField> FieldInfo() override { return Passed(AsField()); }
    RW_KIND_FACE_PAIR(CRWFieldLine, int32_t, LineColor)
    RW_KIND_FACE_PAIR(CRWFieldLine, double, LineLength)
    RW_KIND_FACE_PAIR(CRWFieldLine, int32_t, LineLengthMode)
    RW_KIND_FACE_PAIR(CRWFieldLine, int32_t, LineOrientation)
    RW_KIND_FACE_PAIR(CRWFieldLine, int32_t, LineStyle)
    RW_KIND_FACE_PAIR(CRWFieldLine, int32_t, LineWeight)
};

}  // namespace rw
