#include "platform/host/CUndoManager.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>

#include "core/InlineVector.h"
#include "platform/host/CSnapshotIterator.h"
#include "reportwriting/RWError.h"

namespace rw {

class CUndoManager::Step : public IUndoStep {
public:
    explicit Step(std::string caption) : caption_(std::move(caption)) {}
    // A long history is a long chain of steps each holding the one below: it is let go one step at
    // a time here, where a destructor calling the next one's would run out of stack.
    ~Step() override {
        auto below = std::move(parent_);
        while (below && below.use_count() == 1) below = std::move(below->parent_);
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    std::string Caption() override { return caption_; }

    // Lets go of the commands that are gone; answers whether any is left.
    bool DropGone() {
        const auto gone = [](const std::shared_ptr<IZEPUndoCommand>& command) { return command->Gone(); };
        if (std::none_of(commands_.begin(), commands_.end(), gone)) return !commands_.empty();
        std::size_t kept = 0;
        for (auto& command : commands_)
            if (!gone(command)) commands_[kept++] = std::move(command);
        commands_.truncate(kept);
        return kept > 0;
    }

    std::string caption_;
    // Most steps are one change, or one with the change a rule made with it.
    InlineVector<std::shared_ptr<IZEPUndoCommand>, 2> commands_;
    std::shared_ptr<Step> parent_;  // the step below this one when it was made
    uint64_t serial_ = 0;           // greater than the serial of every step below it
    bool left_ = false;             // left the history: nothing of it was left to replay
};

// Where the history stood: its latest step, the last step of its redo list (the steps between are
// the list, kept by this mark through their parents) and what the open group had collected.
class CUndoManager::Mark : public IUnknown {
public:
    uint64_t owner_ = 0;  // the serial of the manager that made it
    uint64_t clears_ = 0;
    std::shared_ptr<Step> top_;
    std::shared_ptr<Step> tip_;
    std::shared_ptr<Step> group_;
    std::size_t grouped_ = 0;
};

namespace {

using ReplayFn = int32_t (*)(IZEPUndoCommand&);
using Step = CUndoManager::Step;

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

// The nearest of `step` and the steps below it that is still in the history.
Step* Kept(Step* step) {
    while (step && step->left_) step = step->parent_.get();
    return step;
}

std::shared_ptr<Step> KeptOf(std::shared_ptr<Step> step) {
    while (step && step->left_) step = step->parent_;
    return step;
}

// The step two branches of the history share, null for none. A step has a greater serial than
// every step below it, so the one with the greater serial is never below the other.
Step* Common(Step* a, Step* b) {
    while (a != b) {
        if (!a || (b && b->serial_ > a->serial_)) {
            b = b->parent_.get();
        } else {
            a = a->parent_.get();
        }
    }
    return Kept(a);
}

[[noreturn]] void Raise(const char* description) {
    throw RWError(errors::InvalidProcedureCall, description, "UndoManager");
}

uint64_t NextManager() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

}  // namespace

CUndoManager::CUndoManager() : serial_(NextManager()) {}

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
    step->parent_ = undo_.empty() ? nullptr : undo_.back();
    step->serial_ = ++lastStep_;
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

// Moves the top step of `from` to the top of `to`, replaying it. A step whose replay fails is put
// back as it was: the commands of it that had already been replayed are replayed the other way.
// A step during whose replay the history was cleared is put nowhere: it belongs to the history
// that is gone. A step left with nothing to replay leaves the history.
bool CUndoManager::ReplayStep(Steps& from, Steps& to, Direction direction) {
    const bool back = direction == Direction::Back;
    const ReplayFn replay = back ? UndoOne : RedoOne;
    const ReplayFn revert = back ? RedoOne : UndoOne;
    // Taken off first, so that commands calling back into the manager see a consistent state.
    auto step = std::move(from.back());
    from.pop_back();
    const uint64_t clearsBefore = clears_;
    auto& commands = step->commands_;
    const size_t n = commands.size();
    // Undo runs a step's commands last to first, redo first to last.
    const auto command = [&](size_t i) -> IZEPUndoCommand& { return *commands[back ? n - 1 - i : i]; };
    std::exception_ptr raised;
    size_t replayed = 0;
    while (replayed < n && Succeeds(command(replayed), replay, raised)) ++replayed;
    const bool moved = replayed == n;
    if (!moved) {
        std::exception_ptr ignored;  // nothing better can be done if the way back fails too
        while (replayed-- > 0) Succeeds(command(replayed), revert, ignored);
    }
    const bool kept = step->DropGone();
    const bool cleared = clears_ != clearsBefore;
    if (!cleared) {
        if (!kept) {
            step->left_ = true;
        } else {
            (moved ? to : from).push_back(std::move(step));
        }
    }
    if (raised) std::rethrow_exception(raised);
    return moved || !kept || cleared;
}

void CUndoManager::Replay(Steps& from, Steps& to, int32_t count, Direction direction) {
    for (int32_t done = 0; done < count && !from.empty(); ++done)
        if (!ReplayStep(from, to, direction)) return;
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

// ---- Marks ----

UnknownPtr CUndoManager::MarkHistory() {
    auto mark = std::make_shared<Mark>();
    mark->owner_ = serial_;
    mark->clears_ = clears_;
    mark->top_ = undo_.empty() ? nullptr : undo_.back();
    mark->tip_ = redo_.empty() ? mark->top_ : redo_.front();
    mark->group_ = recording_;
    mark->grouped_ = recording_ ? recording_->commands_.size() : 0;
    return mark;
}

void CUndoManager::ReplayStepOrRaise(Steps& from, Steps& to, Direction direction) {
    if (ReplayStep(from, to, direction)) return;
    Raise(direction == Direction::Back ? "A step could not be taken back: it stays in the undo history"
                                       : "A step could not be made again: it stays undone");
}

bool CUndoManager::ClearedSince(const Mark& mark) const { return mark.clears_ != clears_; }

void CUndoManager::TakeBackGroup(const Mark& mark) {
    if (!recording_) return;
    auto& commands = recording_->commands_;
    const std::size_t from = recording_ == mark.group_ && !ClearedSince(mark) ? mark.grouped_ : 0;
    const uint64_t clears = clears_;
    std::exception_ptr raised;
    std::size_t undone = commands.size();
    while (undone > from && clears_ == clears && Succeeds(*commands[undone - 1], UndoOne, raised)) --undone;
    // A command that cleared the history as it was undone took what the group collected with it.
    if (clears_ != clears) {
        if (raised) std::rethrow_exception(raised);
        return;
    }
    if (undone > from) {
        std::exception_ptr ignored;
        for (std::size_t at = undone; at < commands.size(); ++at) Succeeds(*commands[at], RedoOne, ignored);
        if (raised) std::rethrow_exception(raised);
        Raise("A change of the open undo group could not be taken back: it stays in the group");
    }
    commands.truncate(from);
}

void CUndoManager::ReturnToMark(const UnknownPtr& object) {
    const auto mark = std::dynamic_pointer_cast<Mark>(object);
    if (!mark || mark->owner_ != serial_) Raise("The object is no mark of this undo history");
    if (!ClearedSince(*mark) && mark->group_ && mark->group_ != recording_ && mark->grouped_ > 0)
        Raise("The undo group open at the mark was closed since: its step cannot be parted");
    TakeBackGroup(*mark);
    if (!ClearedSince(*mark)) ReturnAlongTheTree(*mark);
    // Also when a replay on the way cleared the history: the history the mark names is gone then.
    if (ClearedSince(*mark)) UndoWhole();
}

void CUndoManager::ReturnAlongTheTree(const Mark& mark) {
    Step* const common = Common(Top(), mark.top_.get());
    while (!ClearedSince(mark) && Top() != common) ReplayStepOrRaise(undo_, redo_, Direction::Back);
    if (ClearedSince(mark)) return;
    // The redo list becomes the mark's branch above the shared step, and the steps of it that the
    // mark had made are made again.
    const Step* const target = Kept(mark.top_.get());
    Steps branch;
    std::size_t toRedo = 0;
    for (auto step = KeptOf(mark.tip_); step.get() != common; step = KeptOf(step->parent_)) {
        if (step.get() == target) {
            toRedo = 1;
        } else if (toRedo > 0) {
            ++toRedo;
        }
        branch.push_back(step);
    }
    redo_ = std::move(branch);
    for (; toRedo > 0 && !redo_.empty(); --toRedo) ReplayStepOrRaise(redo_, undo_, Direction::Forward);
}

void CUndoManager::UndoWhole() {
    while (!undo_.empty()) ReplayStepOrRaise(undo_, redo_, Direction::Back);
    redo_.clear();
}

}  // namespace rw
