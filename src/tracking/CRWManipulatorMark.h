#pragma once

#include <functional>

#include "reportwriting/ErrorInfo.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

// What one step of an edit sends into the open batch. Unless the step keeps it, the guard takes
// back at its end everything sent since it was made: a step that fails and takes its model change
// back then leaves nothing in the batch for its accept to commit, on whichever path it ends.
//
// Outside a batch it takes nothing back: each manipulation is committed at once there, and the
// step's own removals give the server back what the step made. A step that takes back what it
// made calls RollBack, which says whether the server did: when it did not (outside a batch, or the
// server refused), the step sends its own removals.
class CRWManipulatorMark {
public:
    // Marks the place the open batch has reached; a null manipulator marks nothing.
    explicit CRWManipulatorMark(CRWDocumentManipulator* manipulator);
    CRWManipulatorMark(const CRWManipulatorMark&) = delete;
    CRWManipulatorMark& operator=(const CRWManipulatorMark&) = delete;
    // Takes back what was sent since the mark unless Keep was called. Never raises.
    ~CRWManipulatorMark();

    // The step stands: what it sent stays in the batch.
    void Keep() { kept_ = stands_ = true; }
    // Takes back now what was sent since the mark, once; true when the batch took it back, false
    // outside a batch, for a kept step, or when the server refused (reported). Never raises.
    bool RollBack();
    // Takes back what the step sent, once: by the rollback inside a batch, else (or when the server
    // refused that) by `removals`, the step's own, which answers whether the server took them all
    // (none to send is true). False when the server keeps some of it: `errorInfo` then says that
    // the document and the server may differ. A kept step answers true. Never raises.
    bool TakeBack(ErrorInfoPtr& errorInfo, const std::function<bool()>& removals);
    // Whether the guard will try to take back what the step sends: a batch is open and its server
    // manipulator can take the last changes back.
    bool TakesBack() const { return !mark_.batch.empty(); }

private:
    CRWDocumentManipulator* manipulator_;
    CRWDocumentManipulator::BatchMark mark_;
    bool kept_ = false;    // nothing more to roll back
    bool stands_ = false;  // kept by the step
};

}  // namespace rw
