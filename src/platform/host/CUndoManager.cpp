#include "platform/host/CUndoManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "core/InlineVector.h"
#include "platform/host/CSnapshotIterator.h"
#include "reportwriting/RWError.h"

namespace rw {

class CUndoManager::Step : public IUndoStep {
public:
    explicit Step(std::string caption) : caption_(std::move(caption)) {}
    std::string Caption() override { return caption_; }

    std::string caption_;
    // Most steps are one change, or one with the change a rule made with it.
    InlineVector<std::shared_ptr<IZEPUndoCommand>, 2> commands_;
};

namespace {

using ReplayFn = int32_t (*)(IZEPUndoCommand&);

int32_t UndoOne(IZEPUndoCommand& command) { return command.Undo(); }
int32_t RedoOne(IZEPUndoCommand& command) { return command.Redo(); }

// False when the replay failed. A command that raises has failed too: its error is kept in
// `raised` for the caller to pass on.
bool Succeeds(IZEPUndoCommand& command, ReplayFn replay, std::exception_ptr& raised) {
    try {
        return replay(command) == 0;
    } catch (...) {
        raised = std::current_exception();
        return false;
    }
}

}  // namespace

void CUndoManager::Clear() {
    ++clears_;
    undo_.clear();
    redo_.clear();
    if (recording_) recording_->commands_.clear();
}

std::shared_ptr<IZEPIterator> CUndoManager::Walk(const Steps& steps) {
    return std::make_shared<CSnapshotIterator>(
        std::vector<UnknownPtr>(steps.rbegin(), steps.rend()));
}

std::shared_ptr<IZEPIterator> CUndoManager::GetUndoIterator() { return Walk(undo_); }

std::shared_ptr<IZEPIterator> CUndoManager::GetRedoIterator() { return Walk(redo_); }

void CUndoManager::Commit(std::shared_ptr<Step> step) {
    undo_.push_back(std::move(step));
    redo_.clear();
}

void CUndoManager::Push(const std::shared_ptr<IZEPUndoCommand>& command) {
    if (!command) throw RWError::MissingObject("undo command");
    if (recording_) {
        recording_->commands_.push_back(command);
        return;
    }
    auto step = std::make_shared<Step>(command->Caption());
    step->commands_.push_back(command);
    Commit(std::move(step));
}

// Moves up to `count` steps from the top of `from` to the top of `to`, replaying each. A step
// whose replay fails is put back as it was: the commands of it that had already been replayed
// are replayed the other way, and nothing after it is touched. A step during whose replay the
// history was cleared is put nowhere: it belongs to the history that is gone.
void CUndoManager::Replay(Steps& from, Steps& to, int32_t count, Direction direction) {
    const bool back = direction == Direction::Back;
    const ReplayFn replay = back ? UndoOne : RedoOne;
    const ReplayFn revert = back ? RedoOne : UndoOne;
    for (int32_t done = 0; done < count && !from.empty(); ++done) {
        // Taken off first, so that commands calling back into the manager see a consistent state.
        auto step = std::move(from.back());
        from.pop_back();
        const uint64_t clearsBefore = clears_;
        auto& commands = step->commands_;
        const size_t n = commands.size();
        // Undo runs a step's commands last to first, redo first to last.
        const auto command = [&](size_t i) -> IZEPUndoCommand& {
            return *commands[back ? n - 1 - i : i];
        };
        std::exception_ptr raised;
        size_t replayed = 0;
        while (replayed < n && Succeeds(command(replayed), replay, raised)) ++replayed;
        if (replayed == n) {
            if (clears_ == clearsBefore) to.push_back(std::move(step));
            continue;
        }
        std::exception_ptr ignored;  // nothing better can be done if the way back fails too
        while (replayed-- > 0) Succeeds(command(replayed), revert, ignored);
        if (clears_ == clearsBefore) from.push_back(std::move(step));
        if (raised) std::rethrow_exception(raised);
        return;
    }
}

void CUndoManager::Undo(int32_t count) { Replay(undo_, redo_, count, Direction::Back); }

void CUndoManager::Redo(int32_t count) { Replay(redo_, undo_, count, Direction::Forward); }

void CUndoManager::StartRecording(int32_t& group, const std::string& caption) {
    // Nothing changes until both allocations are had: a step kept without its open group would
    // swallow every later command.
    auto step = openGroups_.empty() ? std::make_shared<Step>(caption) : nullptr;
    openGroups_.push_back(lastGroup_ + 1);
    group = ++lastGroup_;
    if (step) recording_ = std::move(step);
}

void CUndoManager::StopRecording(int32_t group, const std::string& text) {
    const auto open = std::find(openGroups_.begin(), openGroups_.end(), group);
    if (open == openGroups_.end()) {
        throw RWError(errors::InvalidProcedureCall,
                      "Undo group " + std::to_string(group) + " is not open", "UndoManager");
    }
    const bool outermost = open == openGroups_.begin();
    openGroups_.erase(open, openGroups_.end());
    if (!outermost) return;
    auto step = std::move(recording_);
    if (!text.empty()) step->caption_ = text;
    if (!step->commands_.empty()) Commit(std::move(step));
}

}  // namespace rw
