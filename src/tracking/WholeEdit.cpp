#include "tracking/WholeEdit.h"

#include <string>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "reportwriting/RWError.h"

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
        if (!TakeBack()) {
            ErrorInfoPtr reported;
            SayOutOfStep(reported);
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
    if (!TakeBack()) SayOutOfStep(errorInfo);
    return RWStatus::Failed;
}

RWStatus WholeEdit::End(RWStatus steps, ErrorInfoPtr& errorInfo) {
    if (steps == RWStatus::Done) return Finish(errorInfo);
    if (!TakeBack()) SayOutOfStep(errorInfo);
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
bool WholeEdit::TakeBack() {
    if (settled_) return true;
    settled_ = true;
    const bool logged = held_.Holding();
    const bool reverted = held_.TakeBack();
    const bool leftBehind = manipulator_.RefusedRollBacks() != refusedRollBacks_;
    ErrorInfoPtr refused;
    RWStatus ended = RWStatus::Failed;
    if (reverted && !leftBehind) {
        batch_.Accept(refused, ended);
        if (ended == RWStatus::Done) return true;
    }
    const bool told = Told();
    return GiveTheServerItsOwn() && reverted && !(logged && told);
}

bool WholeEdit::GiveTheServerItsOwn() {
    if (batch_.Joined()) return manipulator_.RollBackBatch(begun_, "TakeBack");
    ErrorInfoPtr refused;
    RWStatus cancelled = RWStatus::Failed;
    batch_.Cancel(refused, cancelled);
    return cancelled == RWStatus::Done;
}

bool WholeEdit::Told() const {
    const CRWDocumentManipulator::BatchMark now = manipulator_.MarkBatch();
    if (begun_.batch.empty() || now.batch != begun_.batch) return true;
    return now.place != begun_.place;
}

void WholeEdit::SayOutOfStep(ErrorInfoPtr& errorInfo) {
    const std::string outOfStep = RWResourceText(kOutOfStepMessage);
    const std::string reason = errorInfo ? errorInfo->Description() : std::string();
    if (reason.find(outOfStep) != std::string::npos) return;
    const RWError error(errorInfo ? errorInfo->Number() : errors::InvalidProcedureCall,
                        reason.empty() ? outOfStep : reason + "\n" + outOfStep,
                        errorInfo ? errorInfo->Source() : std::string(), errorInfo ? errorInfo->HelpFile() : std::string(),
                        errorInfo ? errorInfo->HelpContext() : 0);
    Trapped(kClass, "TakeBack", errorInfo, [&]() -> RWStatus { throw error; });
}

}  // namespace rw
