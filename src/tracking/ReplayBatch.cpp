#include "tracking/ReplayBatch.h"

#include <utility>

#include "core/modRWErrorTrap.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

// A batch that cannot open stands without a server manipulator: a record that sends fails then, as
// it would have failed to open one of its own; a record that changes the model alone replays.
ReplayBatch::ReplayBatch(std::shared_ptr<CRWDocumentManipulator> manipulator) : manipulator_(std::move(manipulator)) {
    if (!manipulator_) return;
    RWStatus opened = RWStatus::Failed;
    batch_.emplace(*manipulator_, errorInfo_, opened, CRWManipulatorBatch::Ending::Accept);
    opened_ = opened == RWStatus::Done;
}

bool ReplayBatch::End(bool whole) {
    if (!batch_) return true;
    return TrapSilently(false, [&] {
        ErrorInfoPtr refused;
        RWStatus ended = RWStatus::Failed;
        // Nothing of the step reached a server that gave it no manipulator: it has nothing to
        // commit or give back, and holds what it held.
        if (!opened_) {
            batch_->Cancel(refused, ended);
            batch_.reset();
            return whole && ended == RWStatus::Done;
        }
        if (whole) {
            batch_->Accept(refused, ended);
            if (ended == RWStatus::Done) return true;
        }
        batch_->Cancel(refused, ended);
        batch_.reset();
        return false;
    });
}

}  // namespace rw
