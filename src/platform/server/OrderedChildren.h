#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/ServerCommon.h"

namespace rw::server {

// The slot an item of an OrderedChildren list keeps: its index, valid while the list has not
// been changed before it.
struct OrderedSlot {
    std::size_t orderSlot = 0;
};

// An ordered list of shared items that answers an item's position in amortised constant time:
// each item remembers its index, and a change renumbers lazily from the first index it moved, so
// a walk of first child / next sibling over n items costs O(n) whatever was inserted before.
template <class T>
class OrderedChildren {
public:
    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const std::shared_ptr<T>& At(std::size_t index) const { return items_.at(index); }
    const std::vector<std::shared_ptr<T>>& Items() const { return items_; }

    // Inserts before `index`; an index past the end appends.
    void Insert(std::size_t index, std::shared_ptr<T> item) {
        index = std::min(index, items_.size());
        if (index == items_.size() && numbered_ == items_.size()) {
            item->orderSlot = index;
            ++numbered_;
        } else {
            numbered_ = std::min(numbered_, index);
        }
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    }

    std::shared_ptr<T> RemoveAt(std::size_t index) {
        auto item = items_.at(index);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        numbered_ = std::min(numbered_, index);
        return item;
    }

    // The item's index, or nothing when it is not in this list.
    std::optional<std::size_t> IndexOf(const T& item) const {
        if (Holds(item)) return item.orderSlot;
        for (; numbered_ < items_.size(); ++numbered_) items_[numbered_]->orderSlot = numbered_;
        if (Holds(item)) return item.orderSlot;
        return std::nullopt;
    }

private:
    bool Holds(const T& item) const {
        return item.orderSlot < numbered_ && items_[item.orderSlot].get() == &item;
    }

    std::vector<std::shared_ptr<T>> items_;
    mutable std::size_t numbered_ = 0;  // items_[0, numbered_) know their index
};

// An ordered list of items found by their Key() in constant time.
template <class T>
class KeyedOrderedList {
public:
    std::size_t Size() const { return items_.Size(); }
    // Null when there is none.
    std::shared_ptr<T> Find(const std::string& key) const {
        const auto found = byKey_.find(key);
        return found == byKey_.end() ? nullptr : found->second;
    }
    // Inserts before a 0-based index (appends past the end); fails with InvalidArgument when the
    // key is taken.
    void Insert(std::size_t index, std::shared_ptr<T> item) {
        if (!byKey_.emplace(item->Key(), item).second) {
            Fail(failures::InvalidArgument, "The list already holds " + item->Key());
        }
        items_.Insert(index, std::move(item));
    }
    // The index the item had; nothing when the list does not hold the key.
    std::optional<std::size_t> Remove(const std::string& key) {
        const auto found = byKey_.find(key);
        if (found == byKey_.end()) return std::nullopt;
        const auto index = items_.IndexOf(*found->second);
        byKey_.erase(found);
        if (index) items_.RemoveAt(*index);
        return index;
    }
    const OrderedChildren<T>& Items() const { return items_; }
    void Clear() {
        items_ = OrderedChildren<T>();
        byKey_.clear();
    }

private:
    OrderedChildren<T> items_;
    std::unordered_map<std::string, std::shared_ptr<T>> byKey_;
};

}  // namespace rw::server
