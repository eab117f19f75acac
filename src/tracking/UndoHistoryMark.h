#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "reportwriting/IUndoManager.h"
#include "reportwriting/IUnknown.h"

namespace rw {

class CRWCommand;

// Where the undo log stood when a host's batch opened, by identity, so that the batch's cancel
// gives the log back as it stood then: by the manager's own mark when it keeps marks, else by
// the step that was latest (its place in the log checked too) and, from the first push since,
// the step that was latest then, as that push dropped the redo list. While it is the log's latest
// mark it notes each of the model's commands the first time the log hands it on or replays it,
// and whether its change stood then, so that a return can tell what of the batch stays.
class UndoHistoryMark {
public:
    // Marks where `manager` stands; `clears` is how often the model had cleared the log.
    UndoHistoryMark(const std::shared_ptr<IUndoManager>& manager, uint64_t clears);

    // Notes `command`, unless it was noted already, and whether its change `stood` at the mark.
    void Note(CRWCommand& command, bool stood);
    // Told by the log before it pushes a command into `manager` while this is its latest mark.
    void Pushing(IUndoManager& manager) {
        if (!managerMark_ && !pushed_) NoteFirstPush(manager);
    }
    // Takes the manager's history back to the mark, replaying what it must with the caller's
    // recording off. Raises 5 when it cannot, saying what stays: a step that failed, or, on a
    // manager that keeps no marks, steps made before the mark that were undone since. `clears`
    // is the model's count now: a log cleared since is undone whole.
    //
    // On a manager without marks the steps redone since are undone last, after the redo list is
    // dropped, so that they go back on it: the redo list is the mark's again when nothing was
    // pushed since; after a push, which drops it for good, it holds the steps of it redone before
    // that push (none when the host undid them again since).
    void ReturnTo(const std::shared_ptr<IUndoManager>& manager, uint64_t clears);
    // Raises 5 when a change noted stands other than it stood at the mark (a change made since
    // still stands, one undone since is still undone), saying how many of each: an undo group the
    // host left open holds them, or the history could not give them back.
    void CheckNothingStays() const;

private:
    void NoteFirstPush(IUndoManager& manager);
    // Without the manager's marks: the steps above the latest one of the mark, undone one at a time.
    void UndoStepsAbove(IUndoManager& manager, uint64_t clears);
    // How many of the `above` steps over the mark's latest one were made since the first push.
    int32_t MadeSincePush(IUndoManager& manager, int32_t above) const;

    UnknownPtr managerMark_;  // null when the manager keeps no marks
    UnknownPtr latest_;       // the latest step at the mark, null for none
    int32_t steps_ = 0;       // how many steps there were to undo
    uint64_t clears_ = 0;
    uint64_t journal_ = 0;    // what the commands note this mark by
    bool pushed_ = false;     // the log pushed a command since, on a manager without marks
    int32_t stepsAtPush_ = 0; // how many steps there were to undo just before that push
    UnknownPtr latestAtPush_; // the latest step then, null for none
    std::vector<std::pair<std::weak_ptr<CRWCommand>, bool>> noted_;  // each command, and whether it stood
};

}  // namespace rw
