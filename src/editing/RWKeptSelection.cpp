#include "editing/RWKeptSelection.h"

#include "core/CRWDocument.h"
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

// A field gone meanwhile makes the whole list fail its check, so nothing half-selected is left.
void RWKeptSelection::Restore() const {
    if (!ids_) return;
    TrapSilently(0, [&] {
        const auto layout = layout_.lock();
        const auto selection = layout ? layout->Selection() : nullptr;
        if (!selection) return 0;
        ErrorInfoPtr unused;
        RWStatus reselected = RWStatus::Failed;
        selection->SelectFields(ids_, unused, reselected);
        return 0;
    });
}

}  // namespace rw
