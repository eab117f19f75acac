#include "tracking/CRWManipulatorBatch.h"

#include "core/modRWErrorTrap.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

CRWManipulatorBatch::CRWManipulatorBatch(CRWDocumentManipulator& manipulator, ErrorInfoPtr& errorInfo,
                                         RWStatus& status)
    : manipulator_(manipulator) {
    manipulator_.EnableManipulator(id_, errorInfo, status);
}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
CRWManipulatorBatch::~CRWManipulatorBatch() {
    TrapSilently(0, [&] {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        Cancel(errorInfo, status);
        return 0;
    });
}

void CRWManipulatorBatch::Accept(ErrorInfoPtr& errorInfo, RWStatus& status) {
    // A batch that never opened has nothing to accept; an empty id would instead commit whatever
    // a failed manipulation left open.
    status = RWStatus::Failed;
    if (id_.empty()) return;
    manipulator_.AcceptPendingManipulations(id_, errorInfo, status);
}

void CRWManipulatorBatch::Cancel(ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = RWStatus::Done;
    if (Open()) manipulator_.CancelPendingManipulations(errorInfo, status);
}

bool CRWManipulatorBatch::Open() const { return !id_.empty() && manipulator_.PendingID() == id_; }

}  // namespace rw
