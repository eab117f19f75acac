#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rw {

class CRWUndoStack;

// Brackets a compound edit into one undo step under a caption, and closes the group on every
// path, failure included.
class UndoGroup {
public:
    // Opens the group. Raises what the undo manager raises; nothing is open then.
    UndoGroup(CRWUndoStack& undoStack, const std::string& caption);
    // Keeps the undo log alive for the scope. Raises 91 for a null undo log.
    UndoGroup(std::shared_ptr<CRWUndoStack> undoStack, const std::string& caption);
    // Closes the group unless Close did; a failure is reported, never raised.
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

    // Closes the group now; a non-empty `text` names the finished step. Raises what the undo
    // manager raises; the group counts as closed either way. Later calls do nothing.
    void Close(const std::string& text = {});
    int32_t Group() const { return group_; }

private:
    std::shared_ptr<CRWUndoStack> held_;
    CRWUndoStack& undoStack_;
    int32_t group_ = 0;
    bool open_ = false;
};

}  // namespace rw
