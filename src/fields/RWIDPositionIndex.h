#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/FlatKeyIndex.h"

namespace rw {

// An index from IDs to their positions in a list its owner keeps: eight bytes a slot (the ID's
// hash cut to 32 bits and its position) and no copy of the IDs, so that a list that already
// holds its IDs in one buffer does not copy each of them again into a set of its own. The owner
// hashes the IDs and tells whether the ID at a position is the one looked up.
class RWIDPositionIndex {
public:
    std::size_t Size() const { return size_; }
    // Whether a position of `hash` for which `same(position)` holds is in the index.
    template <class Same>
    bool Contains(std::size_t hash, Same&& same) const {
        if (size_ == 0) return false;
        const uint32_t cut = Cut(hash);
        const std::size_t at = flatkeys::Probe(
            cut, Mask(), [&](std::size_t at) { return slots_[at].hash != 0; },
            [&](std::size_t at) { return slots_[at].hash == cut && same(slots_[at].position); });
        return slots_[at].hash != 0;
    }
    // Adds `position` under `hash`; the caller knows that the index does not hold its ID.
    void Insert(std::size_t hash, uint32_t position) {
        if (!flatkeys::Fits(slots_.size(), size_ + 1)) Grow(size_ + 1);
        Place(Slot{Cut(hash), position});
        ++size_;
    }

private:
    struct Slot {
        uint32_t hash = 0;  // 0 marks a free slot
        uint32_t position = 0;
    };
    // The low bits pick the home slot, so the cut keeps them (and neighbouring homes with them).
    static uint32_t Cut(std::size_t hash) {
        const auto cut = static_cast<uint32_t>(hash);
        return cut == 0 ? 1 : cut;
    }
    std::size_t Mask() const { return slots_.size() - 1; }
    void Place(Slot slot) {
        const std::size_t at =
            flatkeys::FreeSlot(slot.hash, Mask(), [&](std::size_t at) { return slots_[at].hash != 0; });
        slots_[at] = slot;
    }
    void Grow(std::size_t count) {
        const std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(flatkeys::SlotsFor(slots_.size(), count)));
        for (const Slot& slot : old) {
            if (slot.hash != 0) Place(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace rw
