/*
 * Switches the undo log's recording off on construction and restores the earlier state on
 * destruction.
 */
#include "tracking/RecordingPaused.h"

#include "core/modRWCommon.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

RecordingPaused::RecordingPaused(CRWUndoStack& undoStack, Then then)
    : undoStack_(undoStack),
      previous_(undoStack.SetRecording(false)),
      logged_(then == Then::Logged && previous_) {
    if (logged_) undoStack_.LoggedAfter(true);
}

RecordingPaused::RecordingPaused(std::shared_ptr<CRWUndoStack> undoStack, Then then)
    : RecordingPaused(*RWRequire(undoStack, "undo log"), then) {
    // Moved only once the delegated constructor has used the pointer; as a member, held_ outlasts
    // the destructor's body, which still calls the log.
    held_ = std::move(undoStack);
}

RecordingPaused::~RecordingPaused() {
    if (logged_) undoStack_.LoggedAfter(false);
    undoStack_.SetRecording(previous_);
}

}  // namespace rw
