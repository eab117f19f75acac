#pragma once

#include <cstdint>
#include <memory>

#include "editing/RWSelectionMode.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWSubsection;

// What is selected in one layout. So far it holds a selected subsection or nothing; the selected
// fields and the edit commands come with the editing commands. The queries trap their own
// failures and then answer their default (None, null or false). The members stay virtual so that
// tests can stand in for it.
class CRWLayoutSelection : public virtual IUnknown {
public:
    // Keeps the document and the layout. Status 1.
    virtual void Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo, RWStatus& status);
    virtual RWSelectionMode Mode() { return mode_; }
    // The one selected field in field mode; null when none or several are selected.
    virtual std::shared_ptr<IRWField> SelectedField() { return nullptr; }
    // Null while the layout has no selected-field set.
    virtual std::shared_ptr<CRWSelectedFields> SelectedFields() { return nullptr; }
    // The selected subsection in subsection mode; null otherwise.
    virtual std::shared_ptr<CRWSubsection> SelectedSubsection();
    // Selects nothing (mode None) and tells the observers. Status 3 with `errorInfo` on failure.
    virtual void Clear(ErrorInfoPtr& errorInfo, RWStatus& status);
    // In subsection mode, selects nothing and tells the observers; in any other mode does nothing.
    // Status 1, or 3 with `errorInfo` when the observers cannot be told.
    virtual void DeselectSubsection(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Selects the one subsection (subsection mode); null selects nothing.
    virtual void SelectSubsection(const std::shared_ptr<CRWSubsection>& subsection);
    // Whether the property applies to the selection. `rule` 0: every selected field must support
    // it; 1: one is enough. False while nothing is selected.
    virtual bool CanShowProperty(int32_t, int32_t) { return false; }
    // As CanShowProperty, and fills `value` with the selection's current value of the property.
    virtual bool CanShowProperty2(int32_t, int32_t, Variant&) { return false; }
    // Selects nothing and releases the document. Never raises.
    virtual void Terminate();

private:
    // Mode None, and the observers told. Status 3 with `errorInfo` when they cannot be.
    RWStatus SelectNothing(ErrorInfoPtr& errorInfo);

    CRWDocument* document_ = nullptr;  // the document owns the layout, which owns its selection
    RWSelectionMode mode_ = RWSelectionMode::None;
    std::weak_ptr<CRWSubsection> subsection_;  // the registry owns the strip
};

}  // namespace rw
