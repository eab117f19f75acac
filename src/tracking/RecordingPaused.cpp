#include "tracking/RecordingPaused.h"

#include "core/modRWCommon.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

RecordingPaused::RecordingPaused(CRWUndoStack& undoStack)
    : undoStack_(undoStack), previous_(undoStack.SetRecording(false)) {}

RecordingPaused::RecordingPaused(std::shared_ptr<CRWUndoStack> undoStack)
    : held_(std::move(undoStack)),
      undoStack_(*RWRequire(held_, "undo log")),
      previous_(undoStack_.SetRecording(false)) {}

RecordingPaused::~RecordingPaused() { undoStack_.SetRecording(previous_); }

}  // namespace rw
