/*
 * Puts one strip in front of the host under three interfaces at once, with RWModelFace as the link
 * to the strip itself. Most of the strip properties come from one macro list, expanded here into a
 * getter and a setter for each row, while members of another shape are declared by hand. Position
 * and type are answered inline with constants, as they are the same for every strip.
 */
#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/IZEPRWSubsection.h"

namespace rw {

class CRWSubsection;

// The strip properties the face forwards both ways, as (type, name).
#define RW_SUBSECTION_FACE_PROPERTIES(PROPERTY) \
    PROPERTY(int32_t, BackColor)                \
    PROPERTY(int32_t, BackStyle)                \
    PROPERTY(bool, CanGrowHeight)               \
    PROPERTY(bool, CanGrowWidth)                \
    PROPERTY(bool, CanShrinkHeight)             \
    PROPERTY(bool, CanShrinkWidth)              \
    PROPERTY(int32_t, ForceNewPage)             \
    PROPERTY(int32_t, GradientColor)            \
    PROPERTY(int32_t, GradientVariant)          \
    PROPERTY(double, Height)                    \
    PROPERTY(bool, HideIfEmpty)                 \
    PROPERTY(bool, KeepTogether)                \
    PROPERTY(double, MaxHeight)                 \
    PROPERTY(double, MaxWidth)                  \
    PROPERTY(bool, RepeatHorizontally)          \
    PROPERTY(bool, RepeatSection)               \
    PROPERTY(bool, ShowInHTMLViewMode)          \
    PROPERTY(bool, Visible)                     \
    PROPERTY(double, Width)

// A strip as the host sees it, as a strip and as a field container; each member forwards to the
// strip's own.
class CRWSubsectionFace : public IZEPRWSubsection,
                          public IZEPRWFieldContainer,
                          public IZEPRWObject,
                          public RWModelFace<CRWSubsection> {
public:
    using RWModelFace::RWModelFace;

// The row (double, Height) becomes a getter Height returning double and a setter SetHeight taking
// double. Both are marked override, so a row that no base interface declares with the same type
// does not compile.
#define RW_SUBSECTION_FACE_DECLARE(Type, Name) \
    Type Name() override;                      \
    void Set##Name(Type value) override;
    RW_SUBSECTION_FACE_PROPERTIES(RW_SUBSECTION_FACE_DECLARE)
#undef RW_SUBSECTION_FACE_DECLARE
    std::string Tooltip() override;
    // Declared by hand because the setter takes its string by const reference, while the macro
    // makes setters that take their value by copy.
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
    // A constant, as is Top: no position is read from the strip.
    double Left() override { return Passed(0.0); }
    std::string Name() override;
    int32_t ObjectType() override { return Passed(5); }
    bool RenderHorizontally() override;
    std::shared_ptr<IZEPRWSection> Section() override;
    std::shared_ptr<IZEPRWSubsection> Subsection() override;
    UnknownPtr Thresholds() override;
    double Top() override { return Passed(0.0); }
    ZEPRWObjectType Type() override { return Passed(ZEPRWObjectType::Subsection); }
    UnknownPtr ZOrderItem(int32_t position) override;
};

}  // namespace rw
