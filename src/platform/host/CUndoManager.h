#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IUndoManager.h"

namespace rw {

// The default undo history: a stack of steps to undo and one to redo, each step a list of
// commands in the order they were pushed. Each step also knows the step it was made on, so the
// history is a tree whose branches a mark keeps while a push drops them from the redo list: a
// return to the mark finds its way by undoing down to the step both share and redoing up the
// mark's branch, at a cost of the steps on that way.
class CUndoManager : public IUndoManager, public IUndoHistoryMarks {
public:
    CUndoManager();
    // A copy would take the marks of this history for its own.
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    void Clear() override;
    std::shared_ptr<IZEPIterator> GetUndoIterator() override;
    std::shared_ptr<IZEPIterator> GetRedoIterator() override;
    void Push(const std::shared_ptr<IZEPUndoCommand>& command) override;
    void Undo(int32_t count) override;
    void Redo(int32_t count) override;
    void ClearRedo() override { redo_.clear(); }
    int32_t UndoCount() override { return static_cast<int32_t>(undo_.size()); }
    int32_t RedoCount() override { return static_cast<int32_t>(redo_.size()); }
    void StartRecording(int32_t& group, const std::string& caption) override;
    void StopRecording(int32_t group, const std::string& text) override;

    UnknownPtr MarkHistory() override;
    void ReturnToMark(const UnknownPtr& mark) override;

    class Step;
    class Mark;

private:
    using Steps = std::vector<std::shared_ptr<Step>>;
    enum class Direction { Back, Forward };

    void Commit(std::shared_ptr<Step> step);
    // Replays the top step of `from` onto `to`; false when it failed and stayed where it was (a
    // step whose replay cleared the history stays nowhere).
    bool ReplayStep(Steps& from, Steps& to, Direction direction);
    void Replay(Steps& from, Steps& to, int32_t count, Direction direction);
    // As ReplayStep, raising 5 when the step stayed.
    void ReplayStepOrRaise(Steps& from, Steps& to, Direction direction);
    // Undoes what the open group collected since `mark`, the latest first, and lets it go.
    void TakeBackGroup(const Mark& mark);
    // Undoes down to the step the history shares with `mark` and redoes up the mark's branch;
    // stops where a replay clears the history.
    void ReturnAlongTheTree(const Mark& mark);
    // The history `mark` names is gone: every step is undone and the redo list let go.
    void UndoWhole();
    bool ClearedSince(const Mark& mark) const;
    Step* Top() const { return undo_.empty() ? nullptr : undo_.back().get(); }
    static std::shared_ptr<IZEPIterator> Walk(const Steps& steps);

    Steps undo_;
    Steps redo_;
    std::vector<int32_t> openGroups_;  // outermost first
    std::shared_ptr<Step> recording_;  // what the outermost open group has collected
    int32_t lastGroup_ = 0;
    uint64_t clears_ = 0;  // tells a replay that the history it came from is gone
    uint64_t lastStep_ = 0;  // the serial the latest step made was given
    // What a mark knows its manager by: never given to another manager of the process, as an
    // address is once this one is freed.
    const uint64_t serial_;
};

}  // namespace rw
