#pragma once

#include <memory>
#include <vector>

#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw::test {

// An iterator over a fixed list, for stand-ins of any of the library's iterator classes.
template <class Iterator = IZEPIterator>
class TestIterator : public Iterator {
public:
    template <class Item>
    explicit TestIterator(const std::vector<std::shared_ptr<Item>>& items)
        : items_(items.begin(), items.end()) {}
    UnknownPtr Current() override {
        return position_ >= 1 && position_ <= items_.size() ? items_[position_ - 1] : nullptr;
    }
    bool MoveNext() override {
        if (position_ >= items_.size()) return false;
        ++position_;
        return true;
    }
    void Reset() override { position_ = 0; }

private:
    std::vector<UnknownPtr> items_;
    size_t position_ = 0;
};

// Hands out a new iterator over `items`, or answers status 3 when `fails`.
template <class Iterator, class Item>
void HandOutIterator(const std::vector<std::shared_ptr<Item>>& items, bool fails,
                     std::shared_ptr<Iterator>& iterator, RWStatus& status) {
    status = RWStatus::Failed;
    if (fails) return;
    iterator = std::make_shared<TestIterator<Iterator>>(items);
    status = RWStatus::Done;
}

}  // namespace rw::test
