#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/server/CFormatObject.h"

namespace rw::server {

// The format objects of a definition node by index, in index order. Nearly every node holds one
// format (a subsection's, at index 1), so that one is kept in the node itself: no block of its
// own to make, to reach before the format when the node is read or let go, and to free. A second
// format moves them all to a sorted list. Unlike a map's, what `At` and the iteration hand out
// stays valid only until the next `Set`: a `Set` may move the entries, so none is called while
// iterating.
class NodeFormats {
public:
    struct Entry {
        int32_t index = 0;
        std::shared_ptr<CFormatObject> format;
    };

    const Entry* begin() const { return many_.empty() ? &one_ : many_.data(); }
    const Entry* end() const { return many_.empty() ? &one_ + (one_.format ? 1 : 0) : many_.data() + many_.size(); }
    bool empty() const { return begin() == end(); }

    // The format at `index`; null when there is none.
    const std::shared_ptr<CFormatObject>& At(int32_t index) const {
        for (const Entry& entry : *this) {
            if (entry.index == index) return entry.format;
        }
        static const std::shared_ptr<CFormatObject> none;
        return none;
    }

    // Sets the format at `index`; null takes it out.
    void Set(int32_t index, std::shared_ptr<CFormatObject> format) {
        if (many_.empty() && (!one_.format || one_.index == index)) {
            one_ = Entry{index, std::move(format)};
            return;
        }
        if (many_.empty()) {
            if (!format) return;
            many_.reserve(2);  // the only allocation of the move: a failure leaves the format inside
            many_.push_back(std::move(one_));
            one_ = Entry{};
        }
        SetInList(index, std::move(format));
    }

private:
    void SetInList(int32_t index, std::shared_ptr<CFormatObject> format) {
        auto at = many_.begin();
        while (at != many_.end() && at->index < index) ++at;
        const bool held = at != many_.end() && at->index == index;
        if (!format) {
            if (held) many_.erase(at);
        } else if (held) {
            at->format = std::move(format);
        } else {
            many_.insert(at, Entry{index, std::move(format)});
        }
    }

    Entry one_;  // its index means nothing while its format is null
    std::vector<Entry> many_;
};

// As large as the map it replaced, so a node keeps its size.
static_assert(sizeof(NodeFormats) == 48);

}  // namespace rw::server
