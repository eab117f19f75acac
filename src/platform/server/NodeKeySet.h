#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/FlatKeyIndex.h"

namespace rw::server {

// The keys a definition has issued or claimed (nodes, fields and controls alike), each held once
// in the set's own storage. A load claims every key of a file, a hundred thousand for a large
// group, so a slot is eight bytes (a tag of the key's hash and the key's place in claiming order)
// instead of a FlatKeyIndex's hash and view; it hashes, probes and grows as that index does, at a
// lower fill.
class NodeKeySet {
public:
    // False, and nothing added, when the key is held already; fails with InvalidArgument past
    // four thousand million keys.
    bool Insert(std::string_view key);
    // Makes room for `count` more keys, so that claiming many never rehashes on the way.
    void Reserve(std::size_t count);

private:
    // Where a key's run starts, and the tag its slot keeps (the high half; the low half is 0).
    struct Hash {
        uint64_t home;
        uint64_t tag;
    };
    static constexpr uint64_t kTagBits = ~uint64_t(0xFFFFFFFF);
    static Hash HashOf(std::string_view key);
    std::size_t Mask() const { return slots_.size() - 1; }
    // The first free slot of the run that starts at `home`.
    std::size_t FreeSlot(uint64_t home) const;
    // Sizes the slots for `count` keys (at most a quarter full) and puts every held key back.
    void Rehash(std::size_t count);

    // 0 marks a free slot; else the key's tag above its index plus one.
    std::vector<uint64_t> slots_;
    std::vector<std::string_view> keys_;  // views of arena_, in the order the keys came
    KeyArena arena_;
};

}  // namespace rw::server
