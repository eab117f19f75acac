#pragma once

#include <memory>

namespace rw {

class CRWUndoStack;

// Turns the undo log's recording off for a scope, for work that must not be logged change by
// change (a replay, an object built through its setters before its one add record is logged),
// and puts back what it was on every path. Nested pauses restore the outer state.
class RecordingPaused {
public:
    // Whether a record of the paused work follows: an edit that builds its object unlogged and then
    // logs its one record says so, and what it tells the server meanwhile counts as logged. Work
    // paused while recording was already off is never logged.
    enum class Then { Unlogged, Logged };

    explicit RecordingPaused(CRWUndoStack& undoStack, Then then = Then::Unlogged);
    // Keeps the undo log alive for the scope. Raises 91 for a null undo log, nothing changed.
    explicit RecordingPaused(std::shared_ptr<CRWUndoStack> undoStack, Then then = Then::Unlogged);
    ~RecordingPaused();
    RecordingPaused(const RecordingPaused&) = delete;
    RecordingPaused& operator=(const RecordingPaused&) = delete;

private:
    std::shared_ptr<CRWUndoStack> held_;
    CRWUndoStack& undoStack_;
    bool previous_;
    bool logged_;  // a record follows
};

}  // namespace rw
