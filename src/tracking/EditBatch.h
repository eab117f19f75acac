#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/HeldRecords.h"

namespace rw {

class CRWDocument;

// The server batch of one host call, and of each step inside it (docs/document-manipulator.md).
//
// The outermost EditBatch of a call opens no batch itself: the call's first change told to the
// server opens one (so a call that sends nothing asks the server nothing), or joins the batch
// already open (the host's). Everything the call sends goes into that one batch. While the call
// runs, what it logs is held back (HeldRecords) and reaches the undo manager when the call ends.
//
// An EditBatch made while another is open is a step of the call: when its step fails it takes
// back what the step sent (the batch's rollback to the step's mark), so the batch holds exactly
// what the model keeps; a rollback the server refuses, or one it cannot make (no marks), is
// counted for the call's end.
//
// The call's end is the one place that decides how model and server stand:
// - no step left anything behind: its own batch is committed (a refused commit tried once more;
//   a batch that holds nothing ends without a call to the server), a joined one left to its owner;
//   the records held go on to the undo manager;
// - otherwise (a step's changes stayed in the batch, or the commit was refused twice) the call
//   falls: the model is taken back to where the call began without a word to the server (the
//   records it holds undone while the manipulator is quiet), and the server is given back its own
//   (its batch cancelled, or a joined batch rolled back to where the call began);
// - the host is told that the two may differ (message 10790, after the server's own reason) when
//   the server refused to give back what it was sent, when the model could not be taken back to
//   where the call began (it holds what it made anew, unlogged or on keys the server gave it), or
//   when a take-back of the model inside the call failed.
class EditBatch {
public:
    // What the call's end adds to its answer: Done, nothing (the call answers as it would); or
    // Failed with the error the call answers instead (its own, else the server's first refusal in
    // it, else the commit's; with the out-of-step message after the reason when told).
    struct Ending {
        RWStatus status = RWStatus::Done;
        ErrorInfoPtr error;
    };

    // A call (or a step of the call open) on the document's manipulator; nothing at all without a
    // document or a manipulator. Raises nothing.
    explicit EditBatch(CRWDocument* document);
    // Keeps the manipulator for the call: a host's handler may end the document meanwhile.
    explicit EditBatch(std::shared_ptr<CRWDocumentManipulator> manipulator);
    // A call a host makes (RWHostEdit). Made while another call runs (a host's handler of one of
    // its events, the error reporter hearing of a refusal), it is a step of that call whose changes
    // are the host's own: no record of the edit that raised the event covers them; what the error
    // reporter's edit logs is logged as the call found recording, and held with the call, past the
    // holds of the edit that failed; no rollback of a step it ran inside reaches back past it. While that call takes the model back
    // quietly they still go to the server, where its end finds them, and it tells the host to
    // reload.
    struct Host {};
    EditBatch(std::shared_ptr<CRWDocumentManipulator> manipulator, Host);
    // For the manipulator's own members, which it outlives.
    explicit EditBatch(CRWDocumentManipulator* manipulator);
    // An EditBatch not ended: a step fails, a call ends keeping what its steps kept (what it
    // would say is reported). Never raises.
    ~EditBatch();
    EditBatch(const EditBatch&) = delete;
    EditBatch& operator=(const EditBatch&) = delete;

    // Whether it is the call itself rather than a step of it.
    bool IsCall() const { return manipulator_ && outer_ == nullptr; }

    // The step stands: what it sent stays in the batch. Told once the model kept its change, so
    // that what fails after (a host's handler of the change's events) takes nothing back the model
    // holds. A call keeps what it sent whatever it ends with; it still ends at End or when it goes.
    void Keep();
    // Opens the call's batch now rather than at its first change, so that what is written into the
    // server in place from here on is held by it too (a server that holds such writes holds them
    // while its manipulator is open), and a failed step takes that back with what it sent. Done
    // when a batch is open already; Failed, with the reason, when none can be opened.
    RWStatus OpenNow(ErrorInfoPtr& errorInfo);
    // Takes back what was sent since it began, now; the step (or call) goes on. A rollback the
    // server refuses or cannot make is counted for the call's end. Never raises.
    void RollBack();
    // Ends a step by `status` (Failed takes back what it sent); ends a call as above, `callError`
    // the error the call itself failed with, if any. Never raises; later calls answer Done.
    Ending End(RWStatus status, const ErrorInfoPtr& callError = nullptr);
    // Ends a host call as its face ends it, `error` the error the call failed with, if any: nothing
    // is taken back, for the batch holds what the model kept (each failed step took back its own);
    // a nested call is a step that stands.
    Ending EndHostCall(const ErrorInfoPtr& error);
    // The same in the shape of a traced procedure's out-parameters: a call that fails at its end
    // sets `status` to Failed and `errorInfo` to its error; a step takes back what it sent when
    // `status` is Failed. Answers `status`.
    RWStatus End(ErrorInfoPtr& errorInfo, RWStatus& status);

    // Takes back what `held` holds, the latest first, and what was sent since this began: without
    // a word to the server and the batch rolled back, when undoing the records needs nothing of the
    // server; else by sending their undoing into the batch, where it stays beside what the edit
    // sent (the content as it was, what was made again on new keys on both sides). False when a
    // record failed (it reported itself); the call then tells the host. The batch then holds what
    // the model holds: a step ended after it takes nothing more back. `unlogged`, when given, puts
    // back after the records what the edit changed that no record logs, the same way (quietly, or
    // sending), and answers false when it could not (it reported why). Never raises.
    bool TakeBack(HeldRecords& held, const std::function<bool()>& unlogged = {});
    // Takes back what `held` holds, the latest first, without a word to the server, which this
    // step's end gives back its own; for records whose undoing needs nothing of the server (nothing
    // is undone otherwise, and the hold takes them back as it goes). Never raises.
    void TakeBackQuietly(HeldRecords& held);
    // Told by the model when it could not take back its own part of the call: part of a failed
    // edit stands, which only a reload shows the host. Affects the call this step is part of.
    void ModelTakeBackFailed();
    // Told by the undo log when the undo manager took back whole the step it replayed in this,
    // making nothing anew: what the step's records sent is no longer the model's (unless a record's
    // own take-back made anew what it removed), so a cancel that drops it leaves the two sides as
    // they began.
    void ReplayTakenBack();

private:
    friend class CRWDocumentManipulator;

    // Told by the manipulator of a manipulation that failed: the first is the reason the call
    // gives when it fails for the server's sake.
    void Refused(const ErrorInfoPtr& errorInfo);
    // Told through the manipulator (OnCallFalls): kept by the call, run should it fall.
    void PutBackOnFall(std::function<void()> putBack);
    Ending EndCall(const ErrorInfoPtr& callError);
    void EndHostStep();
    // The server's batch after a step left it holding what the model does not, or a refused
    // commit: the model back to where the call began, quietly, and the server given its own.
    Ending FallBack(ErrorInfoPtr error);
    // Takes the model back to where the call began without a word to the server; false when it
    // cannot be sure it did.
    bool TakeBackModel();
    // Cancels the call's own batch, or rolls a joined one back to where the call began; false
    // when the server refused to drop what it held.
    bool GiveTheServerItsOwn();
    // Commits the call's own batch, a refused commit tried once more; the error otherwise.
    ErrorInfoPtr Commit();
    bool OwnsOpenBatch() const;
    // A take-back made anew what it had removed since this began: no rollback reaches back past it.
    bool RemadeWithin() const;
    // A host's handler edited inside this step: takes back only what the step sent after the
    // handler's edit, and answers true; false when no handler's edit lies within the step.
    bool RollBackToTheHostsEdit();

    std::shared_ptr<CRWDocumentManipulator> kept_;  // alive for the call, when made from a document
    CRWDocumentManipulator* manipulator_ = nullptr;
    EditBatch* outer_ = nullptr;  // the call this step is part of; null for the call itself
    CRWDocumentManipulator::BatchMark mark_;  // where the batch stood when it began
    uint64_t unrolledAtStart_ = 0;        // steps whose changes stayed in a batch, by then
    uint64_t reliedUnloggedAtStart_ = 0;  // changes the model kept that no record covers, by then
    uint64_t replayedAtStart_ = 0;        // the same told by replayed records, by then
    bool joined_ = false;           // the call began inside a batch already open
    // A host's step: what the manipulator was doing as the step began, given back as it ends.
    bool hostStep_ = false;
    bool wasQuiet_ = false;
    int32_t wasReplaying_ = 0;
    int32_t coveredFloor_ = 0;
    HeldRecords::Logging wasLogging_;  // how records were logged as the host's step began
    std::shared_ptr<CRWUndoStack> originLog_;  // told whose edit it logs, while this runs
    RWEditOrigin wasOrigin_;                   // whose it logged before, given back as this ends
    bool modelTakeBackFailed_ = false;
    bool settled_ = false;  // a take-back left the batch holding what the model holds
    bool ended_ = false;
    ErrorInfoPtr refusal_;  // the server's first refusal in the call
    std::vector<std::function<void()>> putBacks_;  // of unlogged model changes, should the call fall
    std::optional<HeldRecords> held_;  // the call's records, until it ends
};

}  // namespace rw
