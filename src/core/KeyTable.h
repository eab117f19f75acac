#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "core/FlatKeyIndex.h"

namespace rw {

// A map from keys to values that keeps its own copies of the keys side by side in large blocks,
// as KeyMap does, and lets keys be taken out. A lookup touches its slot run and, on a match, the
// kept key: no node and no string of its own per entry. The bytes of keys taken out stay in their
// block until they outweigh the live keys; then every live key is copied into fresh blocks in one
// pass, so memory stays within about twice the live keys and a removal costs O(1) amortised.
template <class V>
class KeyTable {
public:
    std::size_t Size() const { return index_.Size(); }
    V* Find(std::string_view key) {
        Entry* found = index_.Find(key);
        return found ? &found->value : nullptr;
    }
    const V* Find(std::string_view key) const { return const_cast<KeyTable*>(this)->Find(key); }
    bool Contains(std::string_view key) const { return index_.Contains(key); }
    // Adds the entry unless `key` is held (false then, and the key keeps its value).
    bool Add(std::string_view key, V value) {
        std::string_view kept;
        const auto [held, added] = index_.Insert(key, Entry{{}, std::move(value)}, [&](std::string_view text) {
            kept = arena_.Keep(text);
            return kept;
        });
        if (!added) return false;
        held->key = kept;  // for a later copying pass
        keptBytes_ += key.size();
        return true;
    }
    // Takes the entry of `key` out; false when there is none.
    bool Erase(std::string_view key) {
        if (!index_.Erase(key)) return false;
        deadBytes_ += key.size();
        if (deadBytes_ > kSlack && deadBytes_ * 2 > keptBytes_) CopyLiveKeys();
        return true;
    }
    void Reserve(std::size_t count) { index_.Reserve(count); }
    void Clear() {
        index_.Clear();
        arena_ = KeyArena();
        keptBytes_ = 0;
        deadBytes_ = 0;
    }

private:
    struct Entry {
        std::string_view key;  // the kept copy
        V value{};
    };
    static constexpr std::size_t kSlack = 64 * 1024;

    void CopyLiveKeys() {
        std::vector<Entry> live;
        live.reserve(index_.Size());
        index_.ForEach([&](Entry& entry) { live.push_back(std::move(entry)); });
        const KeyArena old = std::exchange(arena_, KeyArena());  // holds the keys until they are copied
        Clear();
        index_.Reserve(live.size());
        for (Entry& entry : live) Add(entry.key, std::move(entry.value));
    }

    KeyArena arena_;
    FlatKeyIndex<Entry> index_;
    std::size_t keptBytes_ = 0;  // bytes of keys copied into the arena
    std::size_t deadBytes_ = 0;  // of them, those of keys taken out
};

}  // namespace rw
