#pragma once

#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "tracking/CRWManipulatorBatch.h"
#include "tracking/HeldRecords.h"

namespace rw {

class CRWDocument;

// A compound edit of several steps that stands whole or not at all, on both sides: its changes go
// into one batch (or join the batch open) and what it logs is held back. When every step stood,
// Finish commits the batch and hands the records on, into the undo group open. When a step failed,
// or the server refused the commit twice, the steps the model made are taken back through the
// replay, the latest first, into the still-open batch, and the batch is committed with them: the
// server then holds what the model holds, a step put back under the key the server gave it anew.
// So a refusal anywhere leaves the model, its undo log and the content of the server as they were.
class WholeEdit {
public:
    // Opens the batch, or joins the one open; status 3 with the error information when no server
    // manipulator could be opened (nothing is held then that could need taking back).
    WholeEdit(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& opened);
    // Takes back what was not finished. Never raises.
    ~WholeEdit();
    WholeEdit(const WholeEdit&) = delete;
    WholeEdit& operator=(const WholeEdit&) = delete;

    // Every step stood: the batch is committed (a refused commit is tried once more) and the
    // records go on. A commit refused twice takes the steps back as TakeBack does and answers 3
    // with the server's error.
    RWStatus Finish(ErrorInfoPtr& errorInfo);
    // A step failed: the model's steps go back, and the server with them. Later calls do nothing.
    void TakeBack();
    // Finish when the steps answered `steps` 1, else TakeBack: what the whole edit answers.
    RWStatus End(RWStatus steps, ErrorInfoPtr& errorInfo);

private:
    CRWManipulatorBatch batch_;
    HeldRecords held_;
    bool settled_ = false;
};

}  // namespace rw
