#pragma once

#include <cstdint>
#include <memory>

#include "editing/RWSelectionMode.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWSubsection;

// What is selected in one layout. The queries trap their own failures and then answer their
// default (None, null or false).
class CRWLayoutSelection : public virtual IUnknown {
public:
    virtual RWSelectionMode Mode() = 0;
    // The one selected field in field mode; null when none or several are selected.
    virtual std::shared_ptr<IRWField> SelectedField() = 0;
    virtual std::shared_ptr<CRWSelectedFields> SelectedFields() = 0;
    // The selected subsection in subsection mode; null otherwise.
    virtual std::shared_ptr<CRWSubsection> SelectedSubsection() = 0;
    // Selects nothing (mode None) and tells the observers. Status 3 with `errorInfo` on failure.
    virtual void Clear(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // In subsection mode, selects nothing and tells the observers; in any other mode does nothing.
    // Status 1, or 3 with `errorInfo` when the observers cannot be told.
    virtual void DeselectSubsection(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Selects the one subsection (subsection mode); null selects nothing.
    virtual void SelectSubsection(const std::shared_ptr<CRWSubsection>& subsection) = 0;
    // Whether the property applies to the selection. `rule` 0: every selected field must support
    // it; 1: one is enough.
    virtual bool CanShowProperty(int32_t propertyId, int32_t rule) = 0;
    // As CanShowProperty, and fills `value` with the selection's current value of the property.
    virtual bool CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value) = 0;
};

}  // namespace rw
