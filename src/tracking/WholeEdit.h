#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "tracking/CRWManipulatorBatch.h"
#include "tracking/HeldRecords.h"
#include "tracking/modRWOutOfStep.h"

namespace rw {

class CRWDocument;

// A compound edit of several steps that stands whole or not at all, on both sides: its changes go
// into one batch (or join the batch open) and what it logs is held back. When every step stood,
// Finish commits the batch and hands the records on, into the undo group open. When a step failed,
// or the server refused the commit twice, the steps the model made are taken back through the
// replay, the latest first, into the still-open batch, and the batch is committed with them: the
// server then holds what the model holds, a step put back under the key the server gave it anew.
// So a refusal anywhere leaves the model, its undo log and the content of the server as they were.
//
// A server that refuses the take-back too (or its commit, or the rollback of what a failed step
// sent) cannot be given the model's state back: it is given back its own instead (the batch
// cancelled, or, inside another's batch, rolled back to where the edit joined it), and unless that
// leaves both sides as they were, the edit answers 3 with the out-of-step message after the
// server's reason, so the host knows to reload the document from the server rather than go on
// with a document that may differ from it.
class WholeEdit {
public:
    // What an edit whose take-back the server refused answers, after the server's own reason.
    static constexpr int32_t kOutOfStepMessage = rw::kOutOfStepMessage;

    // Opens the batch, or joins the one open; status 3 with the error information when no server
    // manipulator could be opened (nothing is held then that could need taking back).
    WholeEdit(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& opened);
    // Takes back what was not finished; a take-back the server refused is reported. Never raises.
    ~WholeEdit();
    WholeEdit(const WholeEdit&) = delete;
    WholeEdit& operator=(const WholeEdit&) = delete;

    // Every step stood: the batch is committed (a refused commit is tried once more) and the
    // records go on. A commit refused twice takes the steps back as a failed step does and answers
    // 3 with the server's error.
    RWStatus Finish(ErrorInfoPtr& errorInfo);
    // Finish when the steps answered `steps` 1, else the model's steps go back, and the server with
    // them: what the whole edit answers. `errorInfo` keeps the step's error, unless the server
    // refused the take-back too: then it takes the out-of-step error. Later calls answer 3.
    RWStatus End(RWStatus steps, ErrorInfoPtr& errorInfo);

private:
    // How the model and the server stand once the edit is taken back.
    enum class Sides { AsBefore, MayDiffer };

    // The model's steps go back, and the server with them. MayDiffer when the server refused that:
    // it then holds what it held before the edit, while the model may not. Later calls answer
    // AsBefore.
    Sides TakeBack();
    // Whether the batch holds changes sent since the edit began; true on a server without marks.
    bool SentSinceBegun() const;
    // Cancels the edit's own batch, or rolls the batch it joined back to where the edit began;
    // false when the server refused that (reported) or cannot roll back.
    bool GiveTheServerItsOwn();

    CRWDocumentManipulator& manipulator_;
    CRWManipulatorBatch batch_;
    HeldRecords held_;
    CRWDocumentManipulator::BatchMark begun_;  // where the batch stood when the edit began
    uint64_t refusedRollBacks_;  // the server's refused rollbacks by then
    bool settled_ = false;
};

}  // namespace rw
