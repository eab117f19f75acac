#include "tracking/UndoHistoryMark.h"

#include <atomic>
#include <string>

#include "reportwriting/RWError.h"
#include "tracking/CRWCommand.h"

namespace rw {

namespace {

// Every mark of every log gets a number of its own, so that a command noted by an earlier mark is
// noted again by a later one.
uint64_t NextJournal() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

[[noreturn]] void Raise(const std::string& description) {
    throw RWError(errors::InvalidProcedureCall, description);
}

// The step `below` steps under the latest one, null past the last.
UnknownPtr StepAt(IUndoManager& manager, int32_t below) {
    const auto steps = manager.GetUndoIterator();
    if (!steps) return nullptr;
    for (int32_t at = 0; at <= below; ++at)
        if (!steps->MoveNext()) return nullptr;
    return steps->Current();
}

// A step taken back moves to the redo list, or leaves the history with nothing left in it.
void UndoOne(IUndoManager& manager) {
    const int32_t before = manager.UndoCount();
    manager.Undo(1);
    if (manager.UndoCount() >= before) Raise("A step could not be taken back: it stays in the undo log");
}

// Up to `count` steps, one at a time: a history a replay cleared on the way has none left.
void UndoSteps(IUndoManager& manager, int32_t count) {
    for (; count > 0 && manager.UndoCount() > 0; --count) UndoOne(manager);
}

std::string Changes(int count) { return std::to_string(count) + (count == 1 ? " change" : " changes"); }

}  // namespace

UndoHistoryMark::UndoHistoryMark(const std::shared_ptr<IUndoManager>& manager, uint64_t clears)
    : clears_(clears), journal_(NextJournal()) {
    if (const auto marks = QueryInterface<IUndoHistoryMarks>(manager)) {
        managerMark_ = marks->MarkHistory();
        return;
    }
    steps_ = manager->UndoCount();
    latest_ = StepAt(*manager, 0);
}

void UndoHistoryMark::NoteFirstPush(IUndoManager& manager) {
    pushed_ = true;
    stepsAtPush_ = manager.UndoCount();
    latestAtPush_ = StepAt(manager, 0);
}

void UndoHistoryMark::Note(CRWCommand& command, bool stood) {
    if (command.FirstNotedIn(journal_)) noted_.emplace_back(command.weak_from_this(), stood);
}

void UndoHistoryMark::ReturnTo(const std::shared_ptr<IUndoManager>& manager, uint64_t clears) {
    const auto marks = QueryInterface<IUndoHistoryMarks>(manager);
    if (marks && managerMark_) {
        marks->ReturnToMark(managerMark_);
    } else {
        UndoStepsAbove(*manager, clears);
    }
}

// The steps above the mark's latest one are those redone since, then those made since the first
// push (a push drops the redo list, so nothing is redone from before the mark after it). When that
// step is no longer where it stood, the host undid steps from before the mark, which only the
// manager's own marks can make again: nothing is taken back then.
void UndoHistoryMark::UndoStepsAbove(IUndoManager& manager, uint64_t clears) {
    if (clears != clears_) {
        UndoSteps(manager, manager.UndoCount());
        manager.ClearRedo();
        return;
    }
    const int32_t above = manager.UndoCount() - steps_;
    if (above < 0 || StepAt(manager, above) != latest_)
        Raise("Steps made before the batch were undone in it, and the undo manager cannot make them again: they "
              "stay undone, and what the batch made stays");
    if (!pushed_) {
        // Only redone since: undone again, they are the redo list the mark saw.
        UndoSteps(manager, above);
        return;
    }
    const int32_t made = MadeSincePush(manager, above);
    UndoSteps(manager, made);
    // What the batch made is not offered for redo; what was redone before the push goes back on.
    manager.ClearRedo();
    UndoSteps(manager, above - made);
}

// Those above the step that was latest at the first push, while it is where it stood then. Else
// the host undid since steps it had redone before the push: they are on the redo list in front of
// what the batch made, and go with it.
int32_t UndoHistoryMark::MadeSincePush(IUndoManager& manager, int32_t above) const {
    const int32_t made = manager.UndoCount() - stepsAtPush_;
    return made >= 0 && made <= above && StepAt(manager, made) == latestAtPush_ ? made : above;
}

void UndoHistoryMark::CheckNothingStays() const {
    int made = 0;
    int undone = 0;
    for (const auto& [noted, stood] : noted_) {
        const auto command = noted.lock();
        if (!command || command->Gone() || command->Stands() == stood) continue;
        ++(stood ? undone : made);
    }
    if (made == 0 && undone == 0) return;
    std::string stays;
    if (made > 0) stays = Changes(made) + " made in the batch still " + (made == 1 ? "stands" : "stand");
    if (undone > 0)
        stays += (stays.empty() ? "" : ", and ") + Changes(undone) + " undone in it " + (undone == 1 ? "stays" : "stay") +
                 " undone";
    Raise("The batch was not taken back whole: " + stays +
          ". An undo group left open holds them, or the undo history could not give them back: close the group and "
          "cancel again, or accept the batch");
}

}  // namespace rw
