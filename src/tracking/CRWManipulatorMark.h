#pragma once

#include "tracking/CRWDocumentManipulator.h"

namespace rw {

// What one step of an edit sends into the open batch. Unless the step keeps it, the guard takes
// back at its end everything sent since it was made: a step that fails and takes its model change
// back then leaves nothing in the batch for its accept to commit, on whichever path it ends.
//
// Outside a batch it takes nothing back: each manipulation is committed at once there, and the
// step's own removals give the server back what the step made.
class CRWManipulatorMark {
public:
    // Marks the place the open batch has reached; a null manipulator marks nothing.
    explicit CRWManipulatorMark(CRWDocumentManipulator* manipulator);
    CRWManipulatorMark(const CRWManipulatorMark&) = delete;
    CRWManipulatorMark& operator=(const CRWManipulatorMark&) = delete;
    // Takes back what was sent since the mark unless Keep was called. Never raises.
    ~CRWManipulatorMark();

    // The step stands: what it sent stays in the batch.
    void Keep() { kept_ = true; }
    // Whether the guard will take back what the step sends: a batch is open and its server
    // manipulator can drop the last changes. A step then need not send removals of its own.
    bool TakesBack() const { return !mark_.batch.empty(); }

private:
    CRWDocumentManipulator* manipulator_;
    CRWDocumentManipulator::BatchMark mark_;
    bool kept_ = false;
};

}  // namespace rw
