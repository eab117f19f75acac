#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/FlatKeyIndex.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

// The slot an item of an OrderedChildren list keeps: where it lies in the list's storage,
// valid while the list has not been changed before it.
struct OrderedSlot {
    std::size_t orderSlot = 0;
};

// An ordered list of shared items that answers an item's position in amortised constant time:
// each item remembers its slot, and an insertion renumbers lazily from the first slot it moved,
// so a walk of first child / next sibling over n items costs O(n) whatever was inserted before.
// A removal leaves a hole instead of moving every later item; while there are holes, a tree of
// counts over the slots turns slots into indexes and back in O(log n), and the list closes its
// holes in one O(n) pass when it is next inserted into or walked whole. Removing k of n items in
// one go therefore costs O(n + k log n), not k × n.
template <class T>
class OrderedChildren {
public:
    OrderedChildren() = default;
    // A list moved from is left empty, not holding counts of holes it no longer has.
    OrderedChildren(OrderedChildren&& other) noexcept { TakeFrom(other); }
    OrderedChildren& operator=(OrderedChildren&& other) noexcept {
        if (this != &other) TakeFrom(other);
        return *this;
    }

    std::size_t Size() const { return items_.size() - holes_; }
    bool Empty() const { return Size() == 0; }
    // Fails with std::out_of_range past the end.
    const std::shared_ptr<T>& At(std::size_t index) const {
        if (index >= Size()) throw std::out_of_range("OrderedChildren::At");
        return items_[SlotAt(index)];
    }
    // The items in order, holes closed first.
    const std::vector<std::shared_ptr<T>>& Items() const {
        Compact();
        return items_;
    }

    // Makes room for `count` more items at once.
    void Reserve(std::size_t count) { items_.reserve(items_.size() + count); }

    // Inserts before `index`; an index past the end appends. An insertion that fails (out of
    // memory) changes nothing, and an item given as an rvalue stays with the caller then.
    void Insert(std::size_t index, const std::shared_ptr<T>& item) { Insert(index, std::shared_ptr<T>(item)); }
    void Insert(std::size_t index, std::shared_ptr<T>&& item) {
        Compact();
        index = std::min(index, items_.size());
        T& inserted = *item;
        const bool appendsNumbered = index == items_.size() && numbered_ == items_.size();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        if (appendsNumbered) {
            inserted.orderSlot = index;
            ++numbered_;
        } else {
            numbered_ = std::min(numbered_, index);
        }
    }

    // Takes out the item at `index`; fails with std::out_of_range past the end.
    std::shared_ptr<T> RemoveAt(std::size_t index) {
        if (index >= Size()) throw std::out_of_range("OrderedChildren::RemoveAt");
        if (holes_ == 0) StartHoles();
        return TakeSlot(SlotAt(index));
    }

    // Takes out this very item, found by its slot (no search by index), and sets `index` to the
    // index it had; null, and nothing changed, when it is not in this list.
    std::shared_ptr<T> Remove(const T& item, std::size_t& index) {
        if (!Contains(item)) return nullptr;
        index = PositionOf(item);
        if (holes_ == 0) StartHoles();
        return TakeSlot(item.orderSlot);
    }

    // Whether this very item is in this list.
    bool Contains(const T& item) const {
        if (Holds(item)) return true;
        NumberAll();
        return Holds(item);
    }

    // The item's index, or nothing when it is not in this list.
    std::optional<std::size_t> IndexOf(const T& item) const {
        if (!Contains(item)) return std::nullopt;
        return PositionOf(item);
    }

private:
    // The index of an item known to be in this list.
    std::size_t PositionOf(const T& item) const {
        return holes_ == 0 ? item.orderSlot : LiveBefore(item.orderSlot);
    }

    std::shared_ptr<T> TakeSlot(std::size_t slot) {
        auto item = std::move(items_[slot]);
        items_[slot] = nullptr;
        ++holes_;
        holed_->first = std::min(holed_->first, slot);
        CountDown(slot);
        return item;
    }

    bool Holds(const T& item) const {
        return item.orderSlot < numbered_ && items_[item.orderSlot].get() == &item;
    }

    void NumberAll() const {
        for (; numbered_ < items_.size(); ++numbered_) {
            if (items_[numbered_]) items_[numbered_]->orderSlot = numbered_;
        }
    }

    // The first hole: every slot is numbered and counted once, so later removals and lookups
    // only walk the tree.
    void StartHoles() {
        NumberAll();
        if (!holed_) holed_ = std::make_unique<Holes>();
        holed_->first = items_.size();
        auto& live = holed_->live;
        live.assign(items_.size() + 1, 0);
        for (std::size_t i = 1; i <= items_.size(); ++i) {
            live[i] += 1;
            const std::size_t up = i + (i & (~i + 1));
            if (up <= items_.size()) live[up] += live[i];
        }
    }

    void CountDown(std::size_t slot) {
        auto& live = holed_->live;
        for (std::size_t i = slot + 1; i < live.size(); i += i & (~i + 1)) --live[i];
    }

    // How many items lie in the slots before `slot`.
    std::size_t LiveBefore(std::size_t slot) const {
        const auto& live = holed_->live;
        std::size_t count = 0;
        for (std::size_t i = slot; i > 0; i -= i & (~i + 1)) count += live[i];
        return count;
    }

    // The slot of the item at `index` (which is below Size()).
    std::size_t SlotAt(std::size_t index) const {
        if (holes_ == 0) return index;
        const auto& live = holed_->live;
        std::size_t slot = 0;
        std::size_t step = std::bit_floor(live.size() - 1);
        for (; step > 0; step >>= 1) {
            if (slot + step < live.size() && live[slot + step] <= index) {
                slot += step;
                index -= live[slot];
            }
        }
        return slot;
    }

    // The items before the first hole keep their slots: holes at the end (the last items taken
    // out) close without touching the items before them.
    void Compact() const {
        if (holes_ == 0) return;
        const auto first = holed_->first;
        const auto from = items_.begin() + static_cast<std::ptrdiff_t>(first);
        items_.erase(std::remove(from, items_.end(), nullptr), items_.end());
        for (std::size_t i = first; i < items_.size(); ++i) items_[i]->orderSlot = i;
        numbered_ = items_.size();
        holes_ = 0;
        holed_->live.clear();
    }

    void TakeFrom(OrderedChildren& other) noexcept {
        items_ = std::exchange(other.items_, {});
        numbered_ = std::exchange(other.numbered_, 0);
        holes_ = std::exchange(other.holes_, 0);
        holed_ = std::move(other.holed_);
    }

    // What only a list with holes keeps, made at its first removal: most lists (a leaf node's
    // children) never have one, so a node that holds a list does not carry its room.
    struct Holes {
        std::size_t first = 0;  // the lowest slot of a hole, while holes_ > 0
        // Counts of items per slot range, while holes_ > 0; 32 bits halve what a large list's
        // first removal clears and what its later ones read (a list never nears four billion items).
        std::vector<uint32_t> live;
    };

    mutable std::vector<std::shared_ptr<T>> items_;  // null where an item was removed
    mutable std::size_t numbered_ = 0;               // items_[0, numbered_) know their slot
    mutable std::size_t holes_ = 0;
    mutable std::unique_ptr<Holes> holed_;           // kept once made, so its counts keep their room
};

// An ordered list of items found by their key in constant time. The index views each item's own
// key, which must not change while the item is in the list. Items appended as new (AppendNew) are
// indexed by the first lookup or insertion after them, in one pass: a list filled from a file
// whose keys were checked elsewhere hashes nothing until it is searched (docs/performance.md,
// "Store load in one pass over the fields").
template <class T>
class KeyedOrderedList {
public:
    std::size_t Size() const { return items_.Size(); }
    // Null when there is none.
    std::shared_ptr<T> Find(const std::string& key) const {
        const auto* found = Index().Find(key);
        return found ? *found : nullptr;
    }
    // The same without a reference taken: valid while the list holds the item.
    T* Peek(std::string_view key) const {
        const auto* found = Index().Find(key);
        return found ? found->get() : nullptr;
    }
    // Inserts before a 0-based index (appends past the end); fails with InvalidArgument when the
    // key is taken.
    void Insert(std::size_t index, std::shared_ptr<T> item) {
        if (!Index().Insert(item->OwnKey(), item).second) {
            Fail(failures::InvalidArgument, "The list already holds " + std::string(item->OwnKey()));
        }
        PlaceIndexed(index, std::move(item));
    }
    // Appends an item whose key the caller knows the list does not hold (one it claimed where
    // keys are unique); a list that is indexed takes it in its index at once.
    void AppendNew(std::shared_ptr<T> item) {
        if (indexed_ && !items_.Empty()) {
            Index().Insert(item->OwnKey(), item);
            PlaceIndexed(items_.Size(), std::move(item));
            return;
        }
        indexed_ = false;
        items_.Insert(items_.Size(), std::move(item));
    }
    // The index the item had; nothing when the list does not hold the key.
    std::optional<std::size_t> Remove(const std::string& key) {
        const auto* found = Index().Find(key);
        if (!found) return std::nullopt;
        const auto index = items_.IndexOf(**found);
        byKey_.Erase(key);
        if (index) items_.RemoveAt(*index);
        return index;
    }
    const OrderedChildren<T>& Items() const { return items_; }
    // Makes room for `count` more items (the index makes its own room when it is filled).
    void Reserve(std::size_t count) { items_.Reserve(count); }
    void Clear() {
        items_ = OrderedChildren<T>();
        byKey_.Clear();
        indexed_ = true;
    }

private:
    // Puts an item the index took already in the list. A list that cannot take it (out of memory)
    // changes nothing and leaves the item with the caller; the index forgets it again, so that
    // the two never disagree.
    void PlaceIndexed(std::size_t index, std::shared_ptr<T>&& item) {
        try {
            items_.Insert(index, std::move(item));
        } catch (...) {
            byKey_.Erase(item->OwnKey());
            throw;
        }
    }
    // The index of every item, made whole first if items were appended without it.
    FlatKeyIndex<std::shared_ptr<T>>& Index() const {
        if (!indexed_) {
            byKey_.Clear();
            byKey_.Reserve(items_.Size());
            for (const auto& item : items_.Items()) byKey_.Insert(item->OwnKey(), item);
            indexed_ = true;
        }
        return byKey_;
    }

    OrderedChildren<T> items_;
    mutable FlatKeyIndex<std::shared_ptr<T>> byKey_;
    mutable bool indexed_ = true;  // false while appended items wait for the index
};

}  // namespace rw::server
