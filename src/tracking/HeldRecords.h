#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tracking/CRWUndoStack.h"

namespace rw {

class CRWCommand;

// Holds back what an edit logs until the edit knows it stands, for an edit made of several
// changes of which a later one may be refused: Keep hands the records on to the undo manager in
// the order logged, TakeBack undoes them through the replay, the latest first, as Undo would undo
// their step, and the manager never hears of them. So an edit that fails part-way leaves the undo
// log, its redo list included, as it was. Holds nest: what an inner one keeps goes to the outer,
// and what one keeps while a hold opened after it still holds goes past that one, to where its
// records would have gone unheld (an edit's first part kept once its second part is done stays
// the step before the second's).
// The undo groups opened while it holds make the same steps when the records are kept; a group of
// the manager's closed while it holds closes after the records logged before the close, also when
// they are taken back or dropped.
class HeldRecords {
public:
    // Raises 91 for a null undo log, nothing held.
    explicit HeldRecords(std::shared_ptr<CRWUndoStack> undoStack);
    // Takes back what was neither kept nor dropped. Never raises.
    ~HeldRecords();
    HeldRecords(const HeldRecords&) = delete;
    HeldRecords& operator=(const HeldRecords&) = delete;

    // What is logged from now on goes past the hold; what it held waits for one of the three below.
    void StopHolding();
    // Where records go and whether they are logged.
    struct Logging {
        CRWUndoStack::Held* held = nullptr;
        bool recording = false;
        bool changed = false;
    };
    // From now on records are logged as they were when this hold began, and held here, past the
    // holds opened after this one, until `Resume` gives back what was current (answered here): a
    // host's handler edits inside a call as an edit of its own, not as part of the edit it hears
    // of. Nothing changes once this holds no more.
    Logging LogHereAgain();
    void Resume(const Logging& previous);
    // The edit stands: the records go on (to the outer hold, if any), into the group open, or as
    // one step under `caption` when one is given.
    void Keep(const std::string& caption = {});
    // The same at the end of a host call: an edit and what the host's handlers of its events did
    // (RWEditOrigin) make one step, the latest place the edit's records reached, under the caption
    // of the edit's own first step or record; everything else goes on as Keep hands it.
    void KeepEdits();
    // The edit failed: its records are undone, the latest first, and dropped. False when one of
    // them failed (it reported itself; the others still went back).
    bool TakeBack();
    // The edit stands, but its records are not wanted (the edit clears the undo log itself).
    void Drop();
    // Whether taking the records back needs nothing of the server but what it is about to drop:
    // none of them removed what only the server can make again, and the log was not cleared while
    // they were held (what went with the history cannot be taken back).
    bool UndoableQuietly() const;

private:
    // Stops holding and answers what was held; nothing after the first call.
    CRWUndoStack::Held Release();
    // Whether Keep has nothing to hand on; then the hold is settled.
    bool SettledEmpty();
    // Hands `held` on as Keep says.
    void Hand(const CRWUndoStack::Held& held, const std::string& caption);
    // Pushes records [first, end) of `held`.
    void Push(const CRWUndoStack::Held& held, std::size_t first, std::size_t end);
    // Closes the manager's groups closed while `held` held, as they were closed.
    void CloseGroups(const CRWUndoStack::Held& held);
    void Close(const CRWUndoStack::Held::Close& close);

    std::shared_ptr<CRWUndoStack> undoStack_;
    CRWUndoStack::Held held_;
    CRWUndoStack::Held* outer_ = nullptr;
    bool holding_ = true;
    bool settled_ = false;
    bool recordingAtStart_ = false;
};

}  // namespace rw
