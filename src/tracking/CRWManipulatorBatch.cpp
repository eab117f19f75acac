#include "tracking/CRWManipulatorBatch.h"

#include "tracking/CRWDocumentManipulator.h"

namespace rw {

CRWManipulatorBatch::CRWManipulatorBatch(CRWDocumentManipulator& manipulator, ErrorInfoPtr& errorInfo,
                                         RWStatus& status)
    : manipulator_(manipulator) {
    manipulator_.EnableManipulator(id_, errorInfo, status);
}

CRWManipulatorBatch::~CRWManipulatorBatch() {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    Cancel(errorInfo, status);
}

void CRWManipulatorBatch::Accept(ErrorInfoPtr& errorInfo, RWStatus& status) {
    manipulator_.AcceptPendingManipulations(id_, errorInfo, status);
}

void CRWManipulatorBatch::Cancel(ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = RWStatus::Done;
    if (Open()) manipulator_.CancelPendingManipulations(errorInfo, status);
}

bool CRWManipulatorBatch::Open() const { return !id_.empty() && manipulator_.PendingID() == id_; }

}  // namespace rw
