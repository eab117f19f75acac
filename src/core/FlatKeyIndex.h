#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

// What every flat structure of keys here shares (FlatKeyIndex and the sets and maps over it, and
// the server's NodeKeySet and the fields' RWIDPositionIndex, whose slots are eight bytes): one
// hashing scheme, one probe loop and one growth policy.
namespace flatkeys {

inline uint64_t Mixed(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

// The text mixed eight bytes at a time, in line (a key of the server's form is 32 bytes: four
// words, where a call to the library's string hash costs more than the mixing).
inline uint64_t MixedText(std::string_view text) {
    const std::size_t size = text.size();
    uint64_t hash = Mixed(0x243F6A8885A308D3ull, size);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        hash = Mixed(hash, word);
    }
    if (at < size) {
        // What is left, read in reads of a fixed width that overlap (a copy of a measured length
        // is a call): the last eight bytes, or the first and last four, or the first, middle and
        // last byte. Texts of one length are told apart by every byte; the length is mixed in first.
        uint64_t word = 0;
        if (size >= 8) {
            std::memcpy(&word, text.data() + size - 8, 8);
        } else if (size >= 4) {
            uint32_t first = 0, last = 0;
            std::memcpy(&first, text.data(), 4);
            std::memcpy(&last, text.data() + size - 4, 4);
            word = first | uint64_t(last) << 32;
        } else {
            const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
            word = bytes[0] | uint64_t(bytes[size / 2]) << 8 | uint64_t(bytes[size - 1]) << 16;
        }
        hash = Mixed(hash, word);
    }
    // The words' bits reach only upwards through the multiplications: fold them down again.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 33);
}

// A hexadecimal digit's value, so that the sixteen keys of a counter's stem get sixteen distinct
// homes: the low four bits alone put 'A'–'F' on the homes of '1'–'6', and each of those six keys
// then walked the run of ten before it. Any other byte gets some small number.
inline uint64_t HexDigitValue(unsigned char digit) {
    return (digit & 0x0F) + 9 * (digit >> 6);
}

// A key's hash; never 0, which marks a free slot. With neighbouring homes the low bits pick the
// home slot so that keys differing only in their last character (a counter's last digit: keys
// issued one after another) get neighbouring home slots, and filling or reading a large index in
// key order touches its memory in runs instead of at random (a cache miss per key); what comes
// before the last character is hashed as usual, so at most 16 keys of one stem come close, and
// none of another stem more than by chance. Without, the key is hashed whole.
template <bool kNeighbourHomes = true>
std::size_t Hash(std::string_view key) {
    uint64_t hash = 0;
    if constexpr (kNeighbourHomes) {
        if (key.empty()) return 1;
        hash = MixedText(key.substr(0, key.size() - 1)) + HexDigitValue(static_cast<unsigned char>(key.back()));
    } else {
        hash = MixedText(key);
    }
    return hash == 0 ? 1 : static_cast<std::size_t>(hash);
}

// Linear probing: from the home slot of `hash`, on to the first slot that is free (not
// `taken(at)`) or `matches(at)`; answers that slot. Removals close their runs, so a lookup never
// stops early and the first free slot is where a new key goes. Always in line: the loop is the
// lookup itself, and the compiler otherwise calls it from some lookups, which then pay a call.
template <class Taken, class Matches>
[[gnu::always_inline]] inline std::size_t Probe(std::size_t hash, std::size_t mask, Taken&& taken, Matches&& matches) {
    std::size_t at = hash & mask;
    while (taken(at) && !matches(at)) at = (at + 1) & mask;
    return at;
}

// The first free slot from the home slot of `hash` on: where a key goes that the array is known
// not to hold, as when growth puts its keys back.
template <class Taken>
[[gnu::always_inline]] inline std::size_t FreeSlot(std::size_t hash, std::size_t mask, Taken&& taken) {
    return Probe(hash, mask, std::forward<Taken>(taken), [](std::size_t) { return false; });
}

// Whether `slots` hold `count` keys with `slotsPerKey` slots for each: at most half full by
// default, so that runs stay short.
inline bool Fits(std::size_t slots, std::size_t count, std::size_t slotsPerKey = 2) {
    return count * slotsPerKey <= slots;
}
// How many slots (a power of two) an array of `slots` grows to for `count` keys; never less than
// doubling, so that filling it one key at a time costs O(1) amortised.
inline std::size_t SlotsFor(std::size_t slots, std::size_t count, std::size_t slotsPerKey = 2) {
    std::size_t capacity = slots == 0 ? 16 : slots * 2;
    while (!Fits(capacity, count, slotsPerKey)) capacity *= 2;
    return capacity;
}

}  // namespace flatkeys

// A hash index from keys to values in one array (open addressing, linear probing). A lookup
// touches one slot run and the key it finds, instead of a bucket, a node and the node's own
// string, which is what a definition of 100,000 nodes or fields pays for on every lookup. The
// index holds views: every key must outlive its entry (an item's own key, or a KeyArena's).
// `kNeighbourHomes` false hashes every key whole: for an index that takes keys out in bulk or
// looks up many keys it does not hold, where neighbouring homes make long runs (each removal
// moves back the rest of its run; each miss reads to the run's end).
template <class V, bool kNeighbourHomes = true>
class FlatKeyIndex {
public:
    std::size_t Size() const { return size_; }

    // The value held for `key`, or null.
    V* Find(std::string_view key) {
        const std::size_t at = Locate(key, HashOf(key));
        return at == kNone ? nullptr : &slots_[at].value;
    }
    const V* Find(std::string_view key) const { return const_cast<FlatKeyIndex*>(this)->Find(key); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // The same lookup for a key whose hash the caller took already (Hash).
    V* Find(std::string_view key, std::size_t hash) {
        const std::size_t at = Locate(key, hash);
        return at == kNone ? nullptr : &slots_[at].value;
    }
    const V* Find(std::string_view key, std::size_t hash) const {
        return const_cast<FlatKeyIndex*>(this)->Find(key, hash);
    }
    static std::size_t Hash(std::string_view key) { return HashOf(key); }

    // Adds the entry unless `key` is held; answers the value held for the key and whether it
    // was added (an existing entry keeps its value). A new entry keeps `keep(key)` as its key,
    // so a set can store its own copy. The pointers answered stay valid until the next insertion.
    template <class Keep = std::identity>
    std::pair<V*, bool> Insert(std::string_view key, V value, Keep keep = {}) {
        return InsertHashed(key, HashOf(key), std::move(value), std::move(keep));
    }
    // The same for a key whose hash the caller took already (Hash).
    template <class Keep = std::identity>
    std::pair<V*, bool> InsertHashed(std::string_view key, std::size_t hash, V value, Keep keep = {}) {
        if (!flatkeys::Fits(slots_.size(), size_ + 1)) Grow(size_ + 1);
        const std::size_t at = Probe(key, hash);
        if (slots_[at].hash != 0) return {&slots_[at].value, false};
        slots_[at] = Slot{hash, std::string_view(keep(key)), std::move(value)};
        ++size_;
        return {&slots_[at].value, true};
    }

    // Takes out the entry of `key`; false when there is none.
    bool Erase(std::string_view key) { return Erase(key, HashOf(key)); }
    // The same for a key whose hash the caller took already (Hash), as for a lookup just made.
    bool Erase(std::string_view key, std::size_t hash) {
        std::size_t hole = Locate(key, hash);
        if (hole == kNone) return false;
        // Later entries of the same run move back into the hole, so no lookup ever stops early.
        for (std::size_t next = (hole + 1) & Mask(); slots_[next].hash != 0; next = (next + 1) & Mask()) {
            // Movable when the hole lies between the entry's home slot and where it is now.
            const std::size_t home = slots_[next].hash & Mask();
            if (((next - home) & Mask()) >= ((next - hole) & Mask())) {
                slots_[hole] = std::move(slots_[next]);
                hole = next;
            }
        }
        slots_[hole] = Slot();
        --size_;
        return true;
    }

    // Makes room for `count` more entries at once.
    void Reserve(std::size_t count) {
        if (!flatkeys::Fits(slots_.size(), size_ + count)) Grow(size_ + count);
    }

    void Clear() {
        slots_.clear();
        size_ = 0;
    }

    // Calls `visit(value)` for every entry, in no particular order.
    template <class Visit>
    void ForEach(Visit&& visit) {
        for (Slot& slot : slots_) {
            if (slot.hash != 0) visit(slot.value);
        }
    }

    // Calls `visit(key, value)` for every entry, in no particular order.
    template <class Visit>
    void ForEachEntry(Visit&& visit) const {
        VisitEntries(*this, visit);
    }
    template <class Visit>
    void ForEachEntry(Visit&& visit) {
        VisitEntries(*this, visit);
    }

private:
    struct Slot {
        std::size_t hash = 0;  // 0 marks a free slot; a key's hash is never 0
        std::string_view key;
        V value{};
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static std::size_t HashOf(std::string_view key) { return flatkeys::Hash<kNeighbourHomes>(key); }
    std::size_t Mask() const { return slots_.size() - 1; }
    // The slot holding `key`, or the free slot that ends its run.
    std::size_t Probe(std::string_view key, std::size_t hash) const {
        return flatkeys::Probe(
            hash, Mask(), [&](std::size_t at) { return slots_[at].hash != 0; },
            [&](std::size_t at) { return slots_[at].hash == hash && slots_[at].key == key; });
    }

    template <class Self, class Visit>
    static void VisitEntries(Self& self, Visit& visit) {
        for (auto& slot : self.slots_) {
            if (slot.hash != 0) visit(slot.key, slot.value);
        }
    }

    std::size_t Locate(std::string_view key, std::size_t hash) const {
        if (size_ == 0) return kNone;
        const std::size_t at = Probe(key, hash);
        return slots_[at].hash == 0 ? kNone : at;
    }

    void Grow(std::size_t count) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(flatkeys::SlotsFor(slots_.size(), count)));
        for (Slot& slot : old) {
            if (slot.hash == 0) continue;
            slots_[flatkeys::FreeSlot(slot.hash, Mask(), [&](std::size_t at) { return slots_[at].hash != 0; })] =
                std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// Owns copies of keys in large blocks, so that a set of many keys holds each key once without an
// allocation of its own. Views it hands out stay valid until it goes.
class KeyArena {
public:
    std::string_view Keep(std::string_view key) {
        if (key.size() > room_) {
            const std::size_t size = std::max(kBlock, key.size());
            // Not cleared: every byte is copied in before a view shows it, and a small set (a
            // notification's one field) would otherwise clear the whole block.
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            next_ = blocks_.back().get();
            room_ = size;
        }
        char* at = next_;
        std::copy(key.begin(), key.end(), at);
        next_ += key.size();
        room_ -= key.size();
        return {at, key.size()};
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t room_ = 0;
};

// A map from keys to values, each key held once in the map's own storage (copies in large blocks,
// next to each other in the order they came): a lookup touches its slot run and the kept key,
// never the value's owner, and no entry has a node or a string of its own. The bytes of keys taken
// out stay in their block until they outweigh the live keys; then every live key is copied into
// fresh blocks in one pass, so memory stays within about twice the live keys and a removal costs
// O(1) amortised. Clear lets every key go at once.
template <class V>
class KeyMap {
public:
    std::size_t Size() const { return index_.Size(); }
    V* Find(std::string_view key) { return index_.Find(key); }
    const V* Find(std::string_view key) const { return index_.Find(key); }
    bool Contains(std::string_view key) const { return index_.Contains(key); }
    // Adds the entry unless `key` is held (false then, and the key keeps its value).
    bool Add(std::string_view key, V value) { return Insert(key, std::move(value)).second; }
    // Adds the entry, or gives a held key `value` instead of what it had.
    void Assign(std::string_view key, V value) {
        auto [held, added] = Insert(key, value);
        if (!added) *held = std::move(value);
    }
    // Takes the entry of `key` out; false when there is none.
    bool Erase(std::string_view key) {
        if (!index_.Erase(key)) return false;
        deadBytes_ += key.size();
        if (deadBytes_ > kSlack && deadBytes_ * 2 > keptBytes_) CopyLiveKeys();
        return true;
    }
    // Makes room for `count` more entries at once.
    void Reserve(std::size_t count) { index_.Reserve(count); }
    void Clear() {
        index_.Clear();
        arena_ = KeyArena();
        keptBytes_ = 0;
        deadBytes_ = 0;
    }

private:
    // Below this many bytes of keys taken out, a copying pass would cost more than it frees.
    static constexpr std::size_t kSlack = 64 * 1024;

    std::pair<V*, bool> Insert(std::string_view key, V value) {
        const auto inserted = index_.Insert(key, std::move(value), [&](std::string_view kept) { return arena_.Keep(kept); });
        if (inserted.second) keptBytes_ += key.size();
        return inserted;
    }
    void CopyLiveKeys() {
        FlatKeyIndex<V> old = std::exchange(index_, FlatKeyIndex<V>());
        const KeyArena oldKeys = std::exchange(arena_, KeyArena());  // holds the keys until they are copied
        keptBytes_ = 0;
        deadBytes_ = 0;
        index_.Reserve(old.Size());
        old.ForEachEntry([&](std::string_view key, V& value) { Insert(key, std::move(value)); });
    }

    KeyArena arena_;
    FlatKeyIndex<V> index_;
    std::size_t keptBytes_ = 0;  // bytes of keys copied into the arena
    std::size_t deadBytes_ = 0;  // of them, those of keys taken out
};

// A set of keys, each held once in the set's own storage.
class KeySet {
public:
    std::size_t Size() const { return keys_.Size(); }
    bool Contains(std::string_view key) const { return keys_.Contains(key); }
    // False, and nothing added, when the key is held already.
    bool Insert(std::string_view key) { return keys_.Add(key, Nothing()); }
    void Reserve(std::size_t count) { keys_.Reserve(count); }

private:
    struct Nothing {};
    KeyMap<Nothing> keys_;
};

}  // namespace rw
