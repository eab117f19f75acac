/*
 * Tells the undo log when a scope of covered sends begins and ends.
 */
#include "tracking/LoggedSends.h"

#include "core/modRWCommon.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

LoggedSends::LoggedSends(CRWUndoStack& undoStack) : undoStack_(undoStack), counted_(undoStack.Recording()) {
    if (counted_) undoStack_.LoggedAfter(true);
}

LoggedSends::LoggedSends(std::shared_ptr<CRWUndoStack> undoStack) : LoggedSends(*RWRequire(undoStack, "undo log")) {
    held_ = std::move(undoStack);
}

LoggedSends::~LoggedSends() {
    // Tests the flag taken at construction, so switching recording meanwhile cannot unbalance the
    // pair.
    if (counted_) undoStack_.LoggedAfter(false);
}

}  // namespace rw
