#pragma once

#include <memory>

namespace rw {

class CRWUndoStack;

// Turns the undo log's recording off for a scope, for work that must not be logged change by
// change (a replay, an object built through its setters before its one add record is logged),
// and puts back what it was on every path. Nested pauses restore the outer state.
class RecordingPaused {
public:
    explicit RecordingPaused(CRWUndoStack& undoStack);
    // Keeps the undo log alive for the scope. Raises 91 for a null undo log, nothing changed.
    explicit RecordingPaused(std::shared_ptr<CRWUndoStack> undoStack);
    ~RecordingPaused();
    RecordingPaused(const RecordingPaused&) = delete;
    RecordingPaused& operator=(const RecordingPaused&) = delete;

private:
    std::shared_ptr<CRWUndoStack> held_;
    CRWUndoStack& undoStack_;
    bool previous_;
};

}  // namespace rw
