#include "editing/RWKeptSelection.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWSelectedFields.h"
#include "layout/CRWLayout.h"

namespace rw {

RWKeptSelection::RWKeptSelection(CRWLayoutSelection& selection) : layout_(selection.Layout()) {
    const auto selected = selection.SelectedFields();
    if (!selected || selected->Count() == 0) return;
    const auto layout = RWRequire(layout_.lock(), "layout");
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
        layout->OwnerDocument().GetFieldsCollection(ids_, errorInfo, status);
    });
    for (int32_t position = 1; position <= selected->Count(); ++position)
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { ids_->Add(*selected->IDAt(position), errorInfo, status); });
}

// A field gone meanwhile (a take-back that could not make it again) leaves the selection as it
// is, so nothing half-selected is left; the selection's own check would report the missing key.
void RWKeptSelection::Restore() const {
    if (!ids_) return;
    TrapSilently(0, [&] {
        const auto layout = layout_.lock();
        const auto selection = layout ? layout->Selection() : nullptr;
        if (!selection || !AllStand(*layout)) return 0;
        ErrorInfoPtr unused;
        RWStatus reselected = RWStatus::Failed;
        selection->SelectFields(ids_, unused, reselected);
        return 0;
    });
}

bool RWKeptSelection::AllStand(CRWLayout& layout) const {
    CRWStorage& storage = *RWRequire(layout.OwnerDocument().Storage(), "object registry");
    for (int32_t position = 1; position <= ids_->Count(); ++position) {
        if (!storage.IsRegistered(ids_->Item(position).ToString())) return false;
    }
    return true;
}

}  // namespace rw
