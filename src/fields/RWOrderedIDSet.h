#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/FlatKeyIndex.h"

namespace rw {

// IDs in the order they were added, each at most once (IDs that differ only in the case of ASCII
// letters count as the same). Membership, adding and removing are hashed; the ID at a position
// costs O(log n), so removals spread over a long set never make a later walk by position
// quadratic.
class RWOrderedIDSet {
public:
    int32_t Count() const { return live_; }
    // False, nothing added, when the ID is already in the set.
    bool Add(const std::string& id);
    bool Contains(const std::string& id) const;
    // The ID as it was added, at the 1-based `position` or under `id`; null when there is none.
    const std::string* At(int32_t position) const;
    const std::string* Find(const std::string& id) const;
    // False, nothing removed, when there is no such entry.
    bool Remove(const std::string& id);
    bool RemoveAt(int32_t position);

private:
    // The slot of the live entry at `position` (1..Count).
    size_t SlotAt(int32_t position) const;
    void RemoveSlot(size_t slot);
    // Counts `delta` for `slot` in the prefix sums.
    void AddCount(size_t slot, int32_t delta);
    // Drops the holes removals left once they outnumber the entries.
    void Compact();
    // The ID folded, in a buffer reused by every call.
    std::string_view Folded(std::string_view id) const;

    std::vector<std::string> ids_;
    std::vector<bool> live_slots_;
    std::vector<int32_t> tree_;  // Fenwick tree of the live slots, 1-based
    // Slots by folded ID in one flat array, the folded IDs kept side by side in the order added:
    // a lookup reads a slot and a few bytes of a block, not a bucket and a node of its own.
    KeyMap<size_t> slotOf_;
    mutable std::string scratch_;
    int32_t live_ = 0;
};

}  // namespace rw
