#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reportwriting/Variant.h"

namespace rw {

// An ordered collection of values, each optionally under a text key, as the original platform's
// collection: keys compare case-insensitively (ASCII folding) and are hashed; positions count
// from 1.
class KeyedCollection {
public:
    // Appends `item`, under `key` when it is not empty. A key already in use raises 457 and
    // leaves the collection as it was.
    void Add(Variant item, std::string_view key = {});
    int32_t Count() const { return int32_t(items_.size()); }
    // By key when `index` is a text (5 when no item has it), by 1-based position when it is a
    // number (9 outside 1 to Count), type mismatch (13) for anything else.
    const Variant& Item(const Variant& index) const;

private:
    std::vector<Variant> items_;
    std::unordered_map<std::string, size_t> positions_;  // folded key → index into items_
};

}  // namespace rw
