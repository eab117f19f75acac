#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/FlatKeyIndex.h"

namespace rw {

// The names a default name must not take, counted, so that two objects bearing one name are
// told apart: removing one of them leaves the name taken. Comparison is exact and with case.
// The names lie side by side in large blocks and are found through one flat array: gathering a
// document's names allocates nothing per name, and a lookup touches a slot run and the name.
class RWNamesInScope {
public:
    // The names `walk` hands to the callable it is given, counted; nothing when `walk` answers
    // false. The names are copied in as they come and counted once the walk is over, so the
    // flat array is sized once for all of them (no rehash per doubling, each of which moved
    // every name to a slot at random) and each name's slot is asked for a few names ahead of
    // its insertion: at 100k names those are cache misses that otherwise follow one another.
    template <class Walk>
    static std::optional<RWNamesInScope> Gather(Walk&& walk) {
        RWNamesInScope names;
        std::vector<std::string_view> kept;
        if (!walk([&](std::string_view name) { kept.push_back(names.names_.Keep(name)); })) {
            return std::nullopt;
        }
        names.CountKept(kept);
        return names;
    }

    bool Contains(std::string_view name) const {
        const int32_t* count = counts_.Find(name);
        return count && *count > 0;
    }
    void Add(std::string_view name);
    // Takes one bearer of the name away; a name not held is ignored.
    void Remove(std::string_view name);
    void Rename(std::string_view oldName, std::string_view newName);
    // How many different names are held.
    std::size_t Size() const { return held_; }

private:
    // Counts names `names_` keeps already.
    void CountKept(const std::vector<std::string_view>& kept);
    // One more bearer of the name whose count this is.
    void Bear(int32_t& count) {
        if (count++ == 0) ++held_;
    }
    // A name whose last bearer went keeps its entry at 0, so that a name taken and given back
    // (undo, redo) is not copied again; once such entries outnumber the held ones, they go.
    void DropUnheld();

    KeyArena names_;
    FlatKeyIndex<int32_t> counts_;
    std::size_t held_ = 0;
};

}  // namespace rw
