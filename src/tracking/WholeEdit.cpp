#include "tracking/WholeEdit.h"

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"

namespace rw {

WholeEdit::WholeEdit(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& opened)
    : batch_(*RWRequire(document.DocumentManipulator(false), "document manipulator"), errorInfo, opened,
             CRWManipulatorBatch::Ending::Accept),
      held_(document.UndoStack()) {}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
WholeEdit::~WholeEdit() {
    TrapSilently(0, [&] {
        TakeBack();
        return 0;
    });
}

RWStatus WholeEdit::Finish(ErrorInfoPtr& errorInfo) {
    if (settled_) return RWStatus::Failed;
    ErrorInfoPtr refused;
    RWStatus accepted = RWStatus::Failed;
    batch_.Accept(refused, accepted);
    if (accepted == RWStatus::Done) {
        settled_ = true;
        held_.Keep();
        return RWStatus::Done;
    }
    errorInfo = refused;
    TakeBack();
    return RWStatus::Failed;
}

RWStatus WholeEdit::End(RWStatus steps, ErrorInfoPtr& errorInfo) {
    if (steps == RWStatus::Done) return Finish(errorInfo);
    TakeBack();
    return RWStatus::Failed;
}

// The server is not simply rolled back: the model's take-back makes again what the edit removed,
// under keys the server gives it now, and only the server that made them can hold them. What the
// take-back sends, committed with what the edit sent, gives the server back its content.
void WholeEdit::TakeBack() {
    if (settled_) return;
    settled_ = true;
    held_.TakeBack();
    ErrorInfoPtr refused;
    RWStatus accepted = RWStatus::Failed;
    batch_.Accept(refused, accepted);
}

}  // namespace rw
