#include "tracking/CRWManipulatorMark.h"

#include "core/modRWErrorTrap.h"
#include "tracking/modRWOutOfStep.h"

namespace rw {

CRWManipulatorMark::CRWManipulatorMark(CRWDocumentManipulator* manipulator)
    : manipulator_(manipulator), mark_(manipulator ? manipulator->MarkBatch() : CRWDocumentManipulator::BatchMark{}) {}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
CRWManipulatorMark::~CRWManipulatorMark() { RollBack(); }

bool CRWManipulatorMark::RollBack() {
    if (kept_ || !TakesBack()) return false;
    kept_ = true;  // once: what a refused rollback left, the step's own removals take back
    return TrapSilently(false, [&] { return manipulator_->RollBackBatch(mark_, "RollBackBatch"); });
}

bool CRWManipulatorMark::TakeBack(ErrorInfoPtr& errorInfo, const std::function<bool()>& removals) {
    if (stands_ || RollBack() || TrapSilently(false, removals)) return true;
    RWSayOutOfStep(errorInfo, "CRWManipulatorMark", "TakeBack");
    return false;
}

}  // namespace rw
