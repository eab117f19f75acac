#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWPropValues.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/Variant.h"

namespace rw {

// A section, its strips and a strip hand one another out: their headers include one another, so
// each declares ahead the one it hands out.
class IZEPRWSection;

// One strip of a section as the host sees it. Sizes are inches.
//
// A let raises nothing: it reports its failure to the error reporter instead. A value the strip
// refuses is reported as error 5, the old value kept: a text the document could not keep (one
// holding a NUL, bytes that are no UTF-8 of XML characters, a character cut short), a number that
// is not finite, a gradient variant outside 0-5. A negative Height, MaxHeight or MaxWidth is
// ignored without a report. Every other member raises a ComError when it fails (a value of the
// wrong type, a list not made by the library); every member, lets included, raises 91 once the
// strip or the document is gone.
class IZEPRWSubsection : public virtual IUnknown {
public:
    virtual int32_t BackColor() = 0;
    virtual void SetBackColor(int32_t value) = 0;
    virtual int32_t BackStyle() = 0;
    virtual void SetBackStyle(int32_t value) = 0;
    virtual bool CanGrowHeight() = 0;
    virtual void SetCanGrowHeight(bool value) = 0;
    virtual bool CanGrowWidth() = 0;
    virtual void SetCanGrowWidth(bool value) = 0;
    virtual bool CanShrinkHeight() = 0;
    virtual void SetCanShrinkHeight(bool value) = 0;
    virtual bool CanShrinkWidth() = 0;
    virtual void SetCanShrinkWidth(bool value) = 0;
    // The list's changes as one undo step under `caption` (empty: the default caption).
    virtual void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) = 0;
    virtual void ChangeProperty(int32_t propertyId, const Variant& value) = 0;
    virtual UnknownPtr Fields() = 0;
    virtual int32_t ForceNewPage() = 0;
    virtual void SetForceNewPage(int32_t value) = 0;
    // The group-by level's host face for a strip of a group header or footer; null otherwise.
    virtual UnknownPtr Group() = 0;
    virtual int32_t GradientColor() = 0;
    virtual void SetGradientColor(int32_t value) = 0;
    virtual int32_t GradientVariant() = 0;
    virtual void SetGradientVariant(int32_t value) = 0;
    virtual double Height() = 0;
    virtual void SetHeight(double value) = 0;
    virtual bool HideIfEmpty() = 0;
    virtual void SetHideIfEmpty(bool value) = 0;
    virtual std::string ID() = 0;
    virtual bool KeepTogether() = 0;
    virtual void SetKeepTogether(bool value) = 0;
    virtual UnknownPtr Layout() = 0;
    virtual double MaxHeight() = 0;
    virtual void SetMaxHeight(double value) = 0;
    virtual double MaxWidth() = 0;
    virtual void SetMaxWidth(double value) = 0;
    virtual std::string Name() = 0;
    virtual bool RenderHorizontally() = 0;
    virtual bool RepeatHorizontally() = 0;
    virtual void SetRepeatHorizontally(bool value) = 0;
    virtual bool RepeatSection() = 0;
    virtual void SetRepeatSection(bool value) = 0;
    virtual std::shared_ptr<IZEPRWSection> Section() = 0;
    virtual bool ShowInHTMLViewMode() = 0;
    virtual void SetShowInHTMLViewMode(bool value) = 0;
    // The server's thresholds of the strip's node; null when it has none.
    virtual UnknownPtr Thresholds() = 0;
    virtual std::string Tooltip() = 0;
    virtual void SetTooltip(const std::string& value) = 0;
    virtual bool Visible() = 0;
    virtual void SetVisible(bool value) = 0;
    virtual double Width() = 0;
    virtual void SetWidth(double value) = 0;
    // The field at 1-based `position` of the strip's z-order (1 the back). Raises outside 1 to
    // the number of fields.
    virtual UnknownPtr ZOrderItem(int32_t position) = 0;
};

}  // namespace rw
