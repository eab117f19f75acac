#pragma once

#include <memory>

namespace rw {

class CRWUndoStack;

// Says, for a scope, that what is told to the server in it is covered: a record the edit logs
// once done takes it back (or it changes nothing that would need taking back). A host call that
// fails is then taken back on the model's side by undoing its records; a change told outside such
// a scope is one the model cannot take back without the server, and a failed call that made one
// tells the host to reload. Counts only while recording is on: no record follows otherwise.
class LoggedSends {
public:
    explicit LoggedSends(CRWUndoStack& undoStack);
    // Keeps the undo log alive for the scope. Raises 91 for a null undo log.
    explicit LoggedSends(std::shared_ptr<CRWUndoStack> undoStack);
    ~LoggedSends();
    LoggedSends(const LoggedSends&) = delete;
    LoggedSends& operator=(const LoggedSends&) = delete;

private:
    std::shared_ptr<CRWUndoStack> held_;
    CRWUndoStack& undoStack_;
    bool counted_;
};

}  // namespace rw
