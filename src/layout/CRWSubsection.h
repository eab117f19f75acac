#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "fields/IRWFieldContainer.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWFields;
class CRWSection;
class CRWStringConcatenator;

// One strip of a section, holding fields. The property getters answer the value stored for the
// subsection (sizes in inches). COMFieldGroupKey (IRWFieldContainer) first adds the field group
// node on the server when the subsection has none yet.
class CRWSubsection : public virtual IRWObject, public virtual IRWFieldContainer {
public:
    virtual int32_t BackColor() = 0;
    virtual int32_t BackStyle() = 0;
    virtual bool CanGrowHeight() = 0;
    virtual bool CanGrowWidth() = 0;
    virtual bool CanShrinkHeight() = 0;
    virtual bool CanShrinkWidth() = 0;
    // The subsection's field collection; null when it has none.
    virtual std::shared_ptr<CRWFields> Fields() = 0;
    virtual int32_t ForceNewPage() = 0;
    virtual int32_t GradientColor() = 0;
    virtual int32_t GradientVariant() = 0;
    // Reports its own failure and then answers 0.
    virtual double Height() = 0;
    virtual bool HideIfEmpty() = 0;
    virtual bool KeepTogether() = 0;
    virtual double MaxHeight() = 0;
    virtual double MaxWidth() = 0;
    virtual std::string Name() = 0;
    virtual bool RepeatHorizontally() = 0;
    virtual bool RepeatSection() = 0;
    // Writes the subsection's formatting to the server. Status 3 with `errorInfo` on failure.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Appends the subsection's "eSu" element. Status 3 with `errorInfo` on failure.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                           RWStatus& status) = 0;
    // The section that holds the subsection.
    virtual std::shared_ptr<CRWSection> Section() = 0;
    virtual bool ShowInHTMLViewMode() = 0;
    virtual bool Visible() = 0;
    virtual double Width() = 0;
};

}  // namespace rw
