#include "tracking/WholeEdit.h"

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"

namespace rw {

WholeEdit::WholeEdit(CRWDocument& document) : step_(&document), held_(document.UndoStack()) {}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
WholeEdit::~WholeEdit() {
    if (settled_) return;
    settled_ = true;
    step_.TakeBack(held_);
    step_.Keep();
}

RWStatus WholeEdit::End(RWStatus steps, ErrorInfoPtr& errorInfo) {
    if (settled_) return RWStatus::Failed;
    settled_ = true;
    if (steps == RWStatus::Done) {
        held_.Keep();
    } else {
        step_.TakeBack(held_);
    }
    // What the batch holds now is what the model holds.
    const EditBatch::Ending ending = step_.End(RWStatus::Done, steps == RWStatus::Failed ? errorInfo : nullptr);
    if (ending.status == RWStatus::Done) return steps;
    errorInfo = ending.error;
    return RWStatus::Failed;
}

}  // namespace rw
