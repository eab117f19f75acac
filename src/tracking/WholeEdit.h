#pragma once

#include <cstdint>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "tracking/EditBatch.h"
#include "tracking/HeldRecords.h"
#include "tracking/modRWOutOfStep.h"

namespace rw {

class CRWDocument;

// A compound edit of several steps, each sending and logging as it goes, that stands whole or not
// at all: what it logs is held back until every step stood, and when a step fails the steps the
// model made are taken back, the latest first. Where undoing them needs nothing of the server
// (what they made is removed again, what they changed set back), the model goes back without a
// word to the server and the batch is rolled back to where the edit began; where it needs the
// server (what they removed is made again, under keys only the server gives), their undoing is
// sent into the batch beside what the edit sent. Either way the batch then holds what the model
// holds, and the host call's end (EditBatch) decides how the two stand.
class WholeEdit {
public:
    // What a host call whose edit the server would not take back answers, after the server's reason.
    static constexpr int32_t kOutOfStepMessage = rw::kOutOfStepMessage;

    // A step of the host call open (a call of its own when none is open). Raises nothing.
    explicit WholeEdit(CRWDocument& document);
    // Takes back what was not finished. Never raises.
    ~WholeEdit();
    WholeEdit(const WholeEdit&) = delete;
    WholeEdit& operator=(const WholeEdit&) = delete;

    // Every step answered 1 (`steps`): the records go on, into the undo group open. Otherwise the
    // model's steps go back. Answers `steps`, `errorInfo` keeping the failed step's error; a call
    // of its own may fail at its end, with the error it ends with. Later calls answer 3.
    RWStatus End(RWStatus steps, ErrorInfoPtr& errorInfo);

private:
    EditBatch step_;
    HeldRecords held_;
    bool settled_ = false;
};

}  // namespace rw
