#include "tracking/HeldRecords.h"

#include <optional>

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWCommandRecords.h"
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
    : undoStack_(RWRequire(std::move(undoStack), "undo log")), outer_(undoStack_->HoldRecords(&held_)) {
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

CRWUndoStack::Held HeldRecords::Release() {
    StopHolding();
    if (settled_) return {};
    settled_ = true;
    return std::move(held_);
}

void HeldRecords::Push(const CRWUndoStack::Held& held, std::size_t first, std::size_t end) {
    for (std::size_t at = first; at < end; ++at) undoStack_->PushCommand(held.records[at]);
}

void HeldRecords::Keep(const std::string& caption) {
    // Most holds hold nothing (a host call that only reads): they end at the cost of a compare.
    if (!settled_ && held_.records.empty() && held_.steps.empty() && held_.depth == 0) {
        StopHolding();
        settled_ = true;
        return;
    }
    const CRWUndoStack::Held held = Release();
    if (held.records.empty() && held.steps.empty()) return;
    // The records go where they would have gone had they not been held, also while a hold opened
    // after this one still holds: the first part of an edit, kept once its second part is done,
    // stays a step before the second's.
    HoldingInto into(*undoStack_, outer_);
    std::optional<UndoGroup> whole;
    if (!caption.empty()) whole.emplace(*undoStack_, caption);
    std::size_t at = 0;
    for (const auto& step : held.steps) {
        Push(held, at, step.first);
        UndoGroup group(*undoStack_, step.caption);
        Push(held, step.first, step.end);
        group.Close();
        at = step.end;
    }
    Push(held, at, held.records.size());
    if (whole) whole->Close();
}

bool HeldRecords::TakeBack() { return undoStack_->Revert(Release().records); }

// Undoing a record that removed something makes it again, under a key only the server can give.
bool HeldRecords::UndoableQuietly() const {
    if (held_.cleared) return false;
    for (const auto& record : held_.records) {
        if (RWUndoMakesAnew(static_cast<RWCommandType>(record->CommandType()))) return false;
    }
    return true;
}

void HeldRecords::Drop() { Release(); }

}  // namespace rw
