#include "fields/RWOrderedIDSet.h"

#include <bit>

#include "platform/com/modTextRules.h"

namespace rw {

namespace {

constexpr size_t kLowestCompaction = 64;

size_t LowBit(size_t index) { return index & (~index + 1); }

}  // namespace

std::string_view RWOrderedIDSet::Folded(std::string_view id) const {
    FoldAsciiInto(id, scratch_);
    return scratch_;
}

bool RWOrderedIDSet::Add(const std::string& id) {
    const size_t slot = ids_.size();
    if (!slotOf_.Add(Folded(id), slot)) return false;
    ids_.push_back(id);
    live_slots_.push_back(true);
    // The new tree node covers the slots (index - lowbit, index]: the earlier ones are summed
    // from their own nodes.
    const size_t index = slot + 1;
    int32_t covered = 1;
    for (size_t below = index - 1; below > index - LowBit(index); below -= LowBit(below)) covered += tree_[below - 1];
    tree_.push_back(covered);
    ++live_;
    return true;
}

bool RWOrderedIDSet::Contains(const std::string& id) const { return Find(id) != nullptr; }

const std::string* RWOrderedIDSet::Find(const std::string& id) const {
    const size_t* slot = slotOf_.Find(Folded(id));
    return slot ? &ids_[*slot] : nullptr;
}

const std::string* RWOrderedIDSet::At(int32_t position) const {
    if (position < 1 || position > live_) return nullptr;
    return &ids_[SlotAt(position)];
}

size_t RWOrderedIDSet::SlotAt(int32_t position) const {
    // Without holes a position is its slot: the walks over a selection never removed from pay nothing.
    if (static_cast<size_t>(live_) == ids_.size()) return static_cast<size_t>(position - 1);
    size_t index = 0;
    int32_t remaining = position;
    for (size_t step = std::bit_floor(tree_.size()); step > 0; step >>= 1) {
        const size_t next = index + step;
        if (next <= tree_.size() && tree_[next - 1] < remaining) {
            index = next;
            remaining -= tree_[next - 1];
        }
    }
    return index;  // the slot after the last one whose prefix stays below `position`
}

bool RWOrderedIDSet::Remove(const std::string& id) {
    const std::string_view folded = Folded(id);
    const size_t* found = slotOf_.Find(folded);
    if (!found) return false;
    const size_t slot = *found;
    slotOf_.Erase(folded);
    RemoveSlot(slot);
    return true;
}

bool RWOrderedIDSet::RemoveAt(int32_t position) {
    if (position < 1 || position > live_) return false;
    const size_t slot = SlotAt(position);
    slotOf_.Erase(Folded(ids_[slot]));
    RemoveSlot(slot);
    return true;
}

void RWOrderedIDSet::RemoveSlot(size_t slot) {
    live_slots_[slot] = false;
    ids_[slot].clear();
    AddCount(slot, -1);
    --live_;
    const size_t holes = ids_.size() - static_cast<size_t>(live_);
    if (holes > kLowestCompaction && holes > static_cast<size_t>(live_)) Compact();
}

void RWOrderedIDSet::AddCount(size_t slot, int32_t delta) {
    for (size_t index = slot + 1; index <= tree_.size(); index += LowBit(index)) tree_[index - 1] += delta;
}

void RWOrderedIDSet::Compact() {
    std::vector<std::string> kept;
    kept.reserve(static_cast<size_t>(live_));
    for (size_t slot = 0; slot < ids_.size(); ++slot) {
        if (live_slots_[slot]) kept.push_back(std::move(ids_[slot]));
    }
    ids_ = std::move(kept);
    live_slots_.assign(ids_.size(), true);
    // Every slot counts one: a node covers lowbit(index) slots.
    tree_.resize(ids_.size());
    for (size_t index = 1; index <= tree_.size(); ++index) tree_[index - 1] = static_cast<int32_t>(LowBit(index));
    // The index and the folded IDs are made anew, so the removed entries' IDs go.
    slotOf_.Clear();
    slotOf_.Reserve(ids_.size());
    for (size_t slot = 0; slot < ids_.size(); ++slot) slotOf_.Add(Folded(ids_[slot]), slot);
}

}  // namespace rw
