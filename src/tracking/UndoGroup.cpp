#include "tracking/UndoGroup.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

UndoGroup::UndoGroup(CRWUndoStack& undoStack, const std::string& caption)
    : undoStack_(undoStack) {
    undoStack_.StartRecording(group_, caption);
    open_ = true;
}

UndoGroup::UndoGroup(std::shared_ptr<CRWUndoStack> undoStack, const std::string& caption)
    : held_(std::move(undoStack)), undoStack_(*RWRequire(held_, "undo log")) {
    undoStack_.StartRecording(group_, caption);
    open_ = true;
}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
UndoGroup::~UndoGroup() {
    TrapSilently(0, [&] {
        return ReportAndSwallow("CRWUndoStack", "StopRecording", 0, [&] {
            Close();
            return 0;
        });
    });
}

void UndoGroup::Close(const std::string& text) {
    if (!open_) return;
    open_ = false;
    undoStack_.StopRecording(group_, text);
}

}  // namespace rw
