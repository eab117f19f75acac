/*
 * Keeps items in the order added, with an optional key per item that maps to its zero-based
 * position. Keys are folded both when stored and when looked up, so their ASCII case does not
 * matter.
 */
#include "reportwriting/KeyedCollection.h"

#include "platform/com/modTextRules.h"
#include "reportwriting/RWError.h"

namespace rw {

void KeyedCollection::Add(Variant item, std::string_view key) {
    if (!key.empty()) {
        // The size before the append is the new item's position: the third item gets 2 and is also
        // found by number 3. A duplicate key throws before anything is appended.
        const auto [slot, added] = positions_.try_emplace(FoldAscii(key), items_.size());
        if (!added) {
            throw RWError(errors::DuplicateKey,
                          "This key is already associated with an element of this collection");
        }
    }
    items_.push_back(std::move(item));
}

const Variant& KeyedCollection::Item(const Variant& index) const {
    // A string is always taken as a key, so "2" does not mean the second item.
    if (index.IsString()) {
        const auto found = positions_.find(FoldAscii(index.ToString()));
        if (found == positions_.end()) {
            throw RWError(errors::InvalidProcedureCall, "No item under the key " + index.ToString());
        }
        return items_[found->second];
    }
    if (!index.IsNumeric()) throw RWError(errors::TypeMismatch, "Type mismatch");
    const int32_t position = index.ToLong();
    if (position < 1 || position > Count()) {
        throw RWError(errors::SubscriptOutOfRange, "Subscript out of range");
    }
    return items_[size_t(position - 1)];
}

}  // namespace rw
