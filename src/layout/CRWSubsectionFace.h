#pragma once

#include <memory>
#include <string>

#include "layout/RWModelFace.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/IZEPRWSubsection.h"

namespace rw {

class CRWSubsection;

// A strip as the host sees it, as a strip and as a field container; each member forwards to the
// strip's own.
class CRWSubsectionFace : public IZEPRWSubsection,
                          public IZEPRWFieldContainer,
                          public IZEPRWObject,
                          public RWModelFace<CRWSubsection> {
public:
    using RWModelFace::RWModelFace;

#define RW_SUBSECTION_FACE_PROPERTY(Type, Name) \
    Type Name() override;                       \
    void Set##Name(Type value) override;
    RW_SUBSECTION_FACE_PROPERTY(int32_t, BackColor)
    RW_SUBSECTION_FACE_PROPERTY(int32_t, BackStyle)
    RW_SUBSECTION_FACE_PROPERTY(bool, CanGrowHeight)
    RW_SUBSECTION_FACE_PROPERTY(bool, CanGrowWidth)
    RW_SUBSECTION_FACE_PROPERTY(bool, CanShrinkHeight)
    RW_SUBSECTION_FACE_PROPERTY(bool, CanShrinkWidth)
    RW_SUBSECTION_FACE_PROPERTY(int32_t, ForceNewPage)
    RW_SUBSECTION_FACE_PROPERTY(int32_t, GradientColor)
    RW_SUBSECTION_FACE_PROPERTY(int32_t, GradientVariant)
    RW_SUBSECTION_FACE_PROPERTY(double, Height)
    RW_SUBSECTION_FACE_PROPERTY(bool, HideIfEmpty)
    RW_SUBSECTION_FACE_PROPERTY(bool, KeepTogether)
    RW_SUBSECTION_FACE_PROPERTY(double, MaxHeight)
    RW_SUBSECTION_FACE_PROPERTY(double, MaxWidth)
    RW_SUBSECTION_FACE_PROPERTY(bool, RepeatHorizontally)
    RW_SUBSECTION_FACE_PROPERTY(bool, RepeatSection)
    RW_SUBSECTION_FACE_PROPERTY(bool, ShowInHTMLViewMode)
    RW_SUBSECTION_FACE_PROPERTY(bool, Visible)
    RW_SUBSECTION_FACE_PROPERTY(double, Width)
#undef RW_SUBSECTION_FACE_PROPERTY
    std::string Tooltip() override;
    void SetTooltip(const std::string& value) override;

    // Raise the failure of the strip's operation.
    void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) override;
    void ChangeProperty(int32_t propertyId, const Variant& value) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;

    UnknownPtr Fields() override;
    // Null outside a group-by level.
    UnknownPtr Group() override;
    std::string ID() override;
    UnknownPtr Layout() override;
    double Left() override { return 0; }
    std::string Name() override;
    int32_t ObjectType() override { return 5; }
    bool RenderHorizontally() override;
    std::shared_ptr<IZEPRWSection> Section() override;
    std::shared_ptr<IZEPRWSubsection> Subsection() override;
    UnknownPtr Thresholds() override;
    double Top() override { return 0; }
    ZEPRWObjectType Type() override { return ZEPRWObjectType::Subsection; }
    UnknownPtr ZOrderItem(int32_t position) override;
};

}  // namespace rw
