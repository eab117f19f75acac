#include "tracking/CRWManipulatorBatch.h"

#include "core/modRWErrorTrap.h"
#include "tracking/modRWOutOfStep.h"

namespace rw {

CRWManipulatorBatch::CRWManipulatorBatch(CRWDocumentManipulator& manipulator, ErrorInfoPtr& errorInfo,
                                         RWStatus& status, Ending ending)
    : manipulator_(manipulator),
      errorInfo_(errorInfo),
      id_(manipulator.PendingID()),
      joined_(!id_.empty()),
      ending_(ending) {
    // Opening a batch would cancel the one that is open, and with it the outer edit's changes.
    if (joined_) {
        joinedAt_ = manipulator_.MarkBatch();
        status = RWStatus::Done;
        return;
    }
    manipulator_.EnableManipulator(id_, errorInfo, status, CRWDocumentManipulator::BatchOwner::Edit);
}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
CRWManipulatorBatch::~CRWManipulatorBatch() {
    TrapSilently(0, [&] {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        if (ending_ == Ending::Accept) {
            if (joined_ || !Open()) return 0;
            Accept(errorInfo, status);
        }
        Cancel(errorInfo, status);
        if (status == RWStatus::Failed && RWSaysOutOfStep(errorInfo)) errorInfo_ = errorInfo;
        return 0;
    });
}

void CRWManipulatorBatch::Accept(ErrorInfoPtr& errorInfo, RWStatus& status) {
    if (joined_) {
        accepted_ = true;
        status = RWStatus::Done;
        return;
    }
    // A batch that never opened has nothing to accept; an empty id would instead commit whatever
    // a failed manipulation left open.
    status = RWStatus::Failed;
    if (id_.empty()) return;
    manipulator_.AcceptPendingManipulations(id_, errorInfo, status);
    // The model already holds each step of such an edit, and taking them back would not give it
    // its old state exactly (a grid/graph put back gets a new template key): a refused commit is
    // tried once more before the edit is given up.
    if (status != RWStatus::Done && ending_ == Ending::Accept && Open()) {
        ErrorInfoPtr retried;
        manipulator_.AcceptPendingManipulations(id_, retried, status);
        if (status == RWStatus::Done) errorInfo = nullptr;
    }
}

void CRWManipulatorBatch::Cancel(ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = RWStatus::Done;
    if (joined_) {
        const uint64_t refusedBefore = manipulator_.RefusedRollBacks();
        if (!accepted_) manipulator_.RollBackBatch(joinedAt_, "CancelPendingManipulations");
        if (manipulator_.RefusedRollBacks() == refusedBefore) return;
        status = RWStatus::Failed;
        RWSayOutOfStep(errorInfo, "CRWManipulatorBatch", "Cancel");
        return;
    }
    if (Open()) manipulator_.CancelPendingManipulations(errorInfo, status);
}

bool CRWManipulatorBatch::Open() const {
    return !joined_ && !id_.empty() && manipulator_.PendingID() == id_;
}

}  // namespace rw
