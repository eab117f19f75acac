/*
 * Keeps references in order by position and drops them cheaply: a dropped slot stays as a hole,
 * and a binary indexed tree of living slots lets positions skip it until Rebuild sweeps. tree_ is
 * one longer than slots_, place 0 being unused. Callers run ReserveOne before Append or
 * InsertBefore; AddKey is a separate step.
 */
#include "fields/gridgraph/CRWReferenceCluster.h"

#include "core/RWRoomForOne.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {
std::size_t LowBit(std::size_t at) { return at & (~at + 1); }
}  // namespace

std::shared_ptr<IRWReference> CRWReferenceCluster::Item(int32_t position) const { return SlotAt(position).reference; }

CRWReferenceSlot& CRWReferenceCluster::SlotAt(int32_t position) const {
    if (position < 1 || position > alive_) throw RWError(errors::SubscriptOutOfRange, "No such reference");
    // The place where the count of living slots reaches `position`, by descent through the tree.
    std::size_t at = 0;
    int32_t left = position;
    std::size_t step = 1;
    while (step * 2 <= slots_.size()) step *= 2;
    // A step is taken only while the places it covers hold fewer than `left` living slots. For
    // living, hole, living and position 2, step 2 counts 1 and moves `at` to 2, step 1 stays, and
    // slots_[2] is the answer.
    for (; step > 0; step /= 2) {
        if (at + step <= slots_.size() && tree_[at + step] < left) {
            at += step;
            left -= tree_[at];
        }
    }
    return *slots_[at];
}

int32_t CRWReferenceCluster::PositionOf(const CRWReferenceSlot& slot) const { return Prefix(slot.index + 1); }

void CRWReferenceCluster::ReserveOne() {
    RoomForOne(slots_);
    // An insert sweeps the holes out first, so the tree never outgrows the slots' room.
    if (tree_.capacity() < slots_.capacity() + 1) tree_.reserve(slots_.capacity() + 1);
}

void CRWReferenceCluster::Append(const std::shared_ptr<CRWReferenceSlot>& slot) {
    const std::size_t at = slots_.size() + 1;
    // A new last place covers the places its low bit reaches back over.
    tree_.push_back(1 + Prefix(at - 1) - Prefix(at - LowBit(at)));
    slot->index = slots_.size();
    slot->alive = true;
    slot->cluster = this;
    slots_.push_back(slot);
    ++alive_;
}

void CRWReferenceCluster::InsertBefore(int32_t position, const std::shared_ptr<CRWReferenceSlot>& slot) {
    if (position < 1 || position > alive_) throw RWError(errors::SubscriptOutOfRange, "No such reference");
    // With the holes gone, storage place is position - 1. The slot must be alive before the second
    // Rebuild, which would sweep it out.
    Rebuild();
    slot->alive = true;
    slot->cluster = this;
    slots_.insert(slots_.begin() + (position - 1), slot);
    ++alive_;
    Rebuild();
}

void CRWReferenceCluster::Remove(CRWReferenceSlot& slot) {
    DropKey(slot);
    slot.alive = false;
    Add(slot.index, -1);
    --alive_;
    // Comes last, since the sweep may release the slot's last owner. Two living among five slots
    // sweeps, two among four does not.
    if (static_cast<std::size_t>(alive_) * 2 < slots_.size()) Rebuild();
}

void CRWReferenceCluster::AddKey(CRWReferenceSlot& slot, std::string foldedTarget) {
    if (!keys_.emplace(foldedTarget, &slot).second) {
        throw RWError(errors::DuplicateKey, "The cluster " + key_ + " already refers to " + foldedTarget);
    }
    // Set only once the emplace succeeded, so DropKey on a refused slot cannot erase another
    // slot's entry.
    slot.key = std::move(foldedTarget);
}

void CRWReferenceCluster::DropKey(CRWReferenceSlot& slot) {
    if (slot.key.empty()) return;
    keys_.erase(slot.key);
    slot.key.clear();
}

void CRWReferenceCluster::Add(std::size_t index, int32_t delta) {
    for (std::size_t at = index + 1; at < tree_.size(); at += LowBit(at)) tree_[at] += delta;
}

int32_t CRWReferenceCluster::Prefix(std::size_t count) const {
    int32_t sum = 0;
    for (std::size_t at = count; at > 0; at -= LowBit(at)) sum += tree_[at];
    return sum;
}

void CRWReferenceCluster::Rebuild() {
    std::erase_if(slots_, [](const auto& slot) { return !slot->alive; });
    tree_.assign(slots_.size() + 1, 0);
    for (std::size_t at = 1; at <= slots_.size(); ++at) {
        slots_[at - 1]->index = at - 1;
        tree_[at] += 1;
        // Places run upwards, so tree_[at] is complete before it is passed on, which keeps the
        // recount linear.
        if (const std::size_t up = at + LowBit(at); up <= slots_.size()) tree_[up] += tree_[at];
    }
    alive_ = static_cast<int32_t>(slots_.size());
}

}  // namespace rw
