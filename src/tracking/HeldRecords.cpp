#include "tracking/HeldRecords.h"

#include <algorithm>
#include <optional>

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWCommandRecords.h"
#include "tracking/RWEditSteps.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

// Points the undo log's hold at `into` for as long as it lives, on every path.
class HoldingInto {
public:
    HoldingInto(CRWUndoStack& undoStack, CRWUndoStack::Held* into)
        : undoStack_(undoStack), previous_(undoStack.HoldRecords(into)) {}
    ~HoldingInto() { undoStack_.HoldRecords(previous_); }
    HoldingInto(const HoldingInto&) = delete;
    HoldingInto& operator=(const HoldingInto&) = delete;

private:
    CRWUndoStack& undoStack_;
    CRWUndoStack::Held* previous_;
};

}  // namespace

HeldRecords::HeldRecords(std::shared_ptr<CRWUndoStack> undoStack)
    : undoStack_(RWRequire(std::move(undoStack), "undo log")),
      outer_(undoStack_->HoldRecords(&held_)),
      recordingAtStart_(undoStack_->Recording()) {
    held_.outer = outer_;
}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
HeldRecords::~HeldRecords() {
    if (!settled_) TrapSilently(false, [&] { return TakeBack(); });
}

void HeldRecords::StopHolding() {
    if (!holding_) return;
    holding_ = false;
    undoStack_->HoldRecords(outer_);
}

HeldRecords::Logging HeldRecords::LogHereAgain() {
    if (!holding_) return {};
    return {undoStack_->HoldRecords(&held_), undoStack_->SetRecording(recordingAtStart_), true};
}

void HeldRecords::Resume(const Logging& previous) {
    if (!previous.changed) return;
    undoStack_->HoldRecords(previous.held);
    undoStack_->SetRecording(previous.recording);
}

CRWUndoStack::Held HeldRecords::Release() {
    StopHolding();
    if (settled_) return {};
    settled_ = true;
    CRWUndoStack::Held released = std::move(held_);
    // What stays behind holds no open group's step, so it holds no open group either.
    held_.depth = 0;
    return released;
}

void HeldRecords::Push(const CRWUndoStack::Held& held, std::size_t first, std::size_t end) {
    for (std::size_t at = first; at < end; ++at) undoStack_->PushCommand(held.records[at]);
}

// Most holds hold nothing (a host call that only reads): they end at the cost of a compare.
bool HeldRecords::SettledEmpty() {
    if (settled_ || !held_.records.empty() || !held_.steps.empty() || !held_.closes.empty() || held_.depth != 0)
        return false;
    StopHolding();
    settled_ = true;
    return true;
}

void HeldRecords::Keep(const std::string& caption) {
    if (!SettledEmpty()) Hand(Release(), caption);
}

void HeldRecords::KeepEdits() {
    if (!SettledEmpty()) Hand(RWEditSteps(Release()), {});
}

void HeldRecords::Hand(const CRWUndoStack::Held& held, const std::string& caption) {
    if (held.records.empty() && held.ClosedSteps() == 0 && held.closes.empty()) return;
    // The records go where they would have gone had they not been held, also while a hold opened
    // after this one still holds: the first part of an edit, kept once its second part is done,
    // stays a step before the second's.
    HoldingInto into(*undoStack_, outer_);
    std::optional<UndoGroup> whole;
    if (!caption.empty()) whole.emplace(*undoStack_, caption);
    std::size_t at = 0;
    std::size_t close = 0;
    // A close that fell inside a step's group closes once that group did; inside the one step
    // the records make under `caption`, once that one did.
    const auto closeUpTo = [&](std::size_t end) {
        if (whole) return;
        for (; close < held.closes.size() && held.closes[close].at <= end; ++close) {
            Push(held, at, std::max(at, held.closes[close].at));
            at = std::max(at, held.closes[close].at);
            Close(held.closes[close]);
        }
    };
    // A group still open when the records are kept makes no step: its records go on loose.
    for (std::size_t each = 0; each < held.ClosedSteps(); ++each) {
        const CRWUndoStack::Held::Step& step = held.steps[each];
        closeUpTo(step.first);
        Push(held, at, step.first);
        UndoGroup group(*undoStack_, step.caption);
        Push(held, step.first, step.end);
        group.Close();
        at = step.end;
        closeUpTo(step.end);
    }
    closeUpTo(held.records.size());
    Push(held, at, held.records.size());
    if (whole) {
        whole->Close();
        CloseGroups(held);
    }
}

bool HeldRecords::TakeBack() {
    const CRWUndoStack::Held held = Release();
    const bool back = undoStack_->Revert(held.records);
    CloseGroups(held);
    return back;
}

// The host's groups stay the host's to close: what they held is gone, not the close.
void HeldRecords::CloseGroups(const CRWUndoStack::Held& held) {
    if (held.closes.empty()) return;
    HoldingInto into(*undoStack_, outer_);
    for (const auto& close : held.closes) Close(close);
}

// The call in which the host closed the group has moved on: a close the manager refuses (a group
// it does not have open) is reported, not raised.
void HeldRecords::Close(const CRWUndoStack::Held::Close& close) {
    ReportAndSwallow("CRWUndoStack", "StopRecording", 0, [&] {
        undoStack_->StopRecording(close.group, close.text);
        return 0;
    });
}

// Undoing a record that removed something makes it again, under a key only the server can give.
bool HeldRecords::UndoableQuietly() const {
    if (held_.cleared) return false;
    for (const auto& record : held_.records) {
        if (RWUndoMakesAnew(static_cast<RWCommandType>(record->CommandType()))) return false;
    }
    return true;
}

void HeldRecords::Drop() { CloseGroups(Release()); }

}  // namespace rw
