#include "tracking/WholeEdit.h"

#include <string>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "tracking/modRWOutOfStep.h"

namespace rw {

namespace {
constexpr const char* kClass = "WholeEdit";
}  // namespace

WholeEdit::WholeEdit(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& opened)
    : manipulator_(*RWRequire(document.DocumentManipulator(false), "document manipulator")),
      batch_(manipulator_, errorInfo, opened, CRWManipulatorBatch::Ending::Accept),
      held_(document.UndoStack()),
      begun_(manipulator_.MarkBatch()),
      refusedRollBacks_(manipulator_.RefusedRollBacks()) {}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
// The failure that left the edit unfinished was reported already; a take-back the server refused
// is reported beside it, as nothing is handed back from here.
WholeEdit::~WholeEdit() {
    TrapSilently(0, [&] {
        if (TakeBack() == Sides::MayDiffer) {
            ErrorInfoPtr reported;
            RWSayOutOfStep(reported, kClass, "TakeBack");
        }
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
    if (TakeBack() == Sides::MayDiffer) RWSayOutOfStep(errorInfo, kClass, "TakeBack");
    return RWStatus::Failed;
}

RWStatus WholeEdit::End(RWStatus steps, ErrorInfoPtr& errorInfo) {
    if (steps == RWStatus::Done) return Finish(errorInfo);
    if (TakeBack() == Sides::MayDiffer) RWSayOutOfStep(errorInfo, kClass, "TakeBack");
    return RWStatus::Failed;
}

// The server is not simply rolled back: the model's take-back makes again what the edit removed,
// under keys the server gives it now, and only the server that made them can hold them. What the
// take-back sends, committed with what the edit sent, gives the server back its content.
//
// When the server refuses part of the take-back, the commit after it, or the rollback of what a
// failed step sent (which then stays in the batch), the model cannot give it its state: the server
// is given back its own instead, as it stood before the edit, so that the document loaded from it
// again is the document before the edit. That leaves both sides as they were where the model's
// take-back stood, unless the edit's steps both logged and sent something (the take-back may have
// made again, under a key the server now drops, what the edit removed): what stood in the batch was
// then the server's alone (a field group made on the way, which the model forgot).
WholeEdit::Sides WholeEdit::TakeBack() {
    if (settled_) return Sides::AsBefore;
    settled_ = true;
    const bool logged = held_.Holding();
    const bool modelTookBack = held_.TakeBack();
    const bool failedStepLeftChanges = manipulator_.RefusedRollBacks() != refusedRollBacks_;
    if (modelTookBack && !failedStepLeftChanges) {
        ErrorInfoPtr refused;
        RWStatus committed = RWStatus::Failed;
        batch_.Accept(refused, committed);
        if (committed == RWStatus::Done) return Sides::AsBefore;
    }
    const bool serversAlone = logged && SentSinceBegun();
    const bool serverAsBefore = GiveTheServerItsOwn();
    return serverAsBefore && modelTookBack && !serversAlone ? Sides::AsBefore : Sides::MayDiffer;
}

bool WholeEdit::GiveTheServerItsOwn() {
    if (batch_.Joined()) return manipulator_.RollBackBatch(begun_, "TakeBack");
    ErrorInfoPtr refused;
    RWStatus cancelled = RWStatus::Failed;
    batch_.Cancel(refused, cancelled);
    return cancelled == RWStatus::Done;
}

bool WholeEdit::SentSinceBegun() const {
    const CRWDocumentManipulator::BatchMark now = manipulator_.MarkBatch();
    if (begun_.batch.empty() || now.batch != begun_.batch) return true;
    return now.place != begun_.place;
}

}  // namespace rw
