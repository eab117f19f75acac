#include "tracking/HeldRecords.h"

#include <optional>

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/UndoGroup.h"

namespace rw {

HeldRecords::HeldRecords(std::shared_ptr<CRWUndoStack> undoStack)
    : undoStack_(RWRequire(std::move(undoStack), "undo log")), outer_(undoStack_->HoldRecords(&records_)) {}

// A destructor must not throw: should the error reporter fail as well, nothing more can be done.
HeldRecords::~HeldRecords() {
    if (!settled_) TrapSilently(false, [&] { return TakeBack(); });
}

void HeldRecords::StopHolding() {
    if (!holding_) return;
    holding_ = false;
    undoStack_->HoldRecords(outer_);
}

std::vector<std::shared_ptr<CRWCommand>> HeldRecords::Release() {
    StopHolding();
    if (settled_) return {};
    settled_ = true;
    return std::move(records_);
}

void HeldRecords::Keep(const std::string& caption) {
    const auto records = Release();
    if (records.empty()) return;
    std::optional<UndoGroup> step;
    if (!caption.empty()) step.emplace(*undoStack_, caption);
    for (const auto& record : records) undoStack_->PushCommand(record);
    if (step) step->Close();
}

bool HeldRecords::TakeBack() { return undoStack_->Revert(Release()); }

void HeldRecords::Drop() { Release(); }

}  // namespace rw
