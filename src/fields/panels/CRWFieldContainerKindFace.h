#pragma once

#include <memory>
#include <string>

#include "fields/simple/CRWFieldKindFace.h"
#include "reportwriting/IZEPRWFieldContainer.h"

namespace rw {

// A field kind that holds fields (panel, panel stack) as the host sees it: a field and a field
// container, one object under both interfaces. The members the two interfaces share answer
// alike, after the kind's own field rules; the kind adds what it holds (Fields, GetIterator) and
// its section.
class CRWFieldContainerKindFace : public CRWFieldKindFace, public IZEPRWFieldContainer {
public:
    using CRWFieldKindFace::CRWFieldKindFace;

    int32_t BackColor() override { return CRWFieldKindFace::BackColor(); }
    int32_t BackStyle() override { return CRWFieldKindFace::BackStyle(); }
    int32_t GradientColor() override { return CRWFieldKindFace::GradientColor(); }
    int32_t GradientVariant() override { return CRWFieldKindFace::GradientVariant(); }
    double Height() override { return CRWFieldKindFace::Height(); }
    std::string ID() override { return CRWFieldKindFace::ID(); }
    double Left() override { return CRWFieldKindFace::Left(); }
    // 1, a field.
    int32_t ObjectType() override { return Passed(1); }
    std::shared_ptr<IZEPRWSubsection> Subsection() override { return CRWFieldKindFace::Subsection(); }
    double Top() override { return CRWFieldKindFace::Top(); }
    double Width() override { return CRWFieldKindFace::Width(); }
};

}  // namespace rw
