#pragma once

#include <cstdint>
#include <string_view>

#include "core/FlatKeyIndex.h"

namespace rw {

// The names a default name must not take, counted, so that two objects bearing one name are
// told apart: removing one of them leaves the name taken. Comparison is exact and with case.
// The names lie side by side in large blocks and are found through one flat array: gathering a
// document's names allocates nothing per name, and a lookup touches a slot run and the name.
class RWNamesInScope {
public:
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
    // A name whose last bearer went keeps its entry at 0, so that a name taken and given back
    // (undo, redo) is not copied again; once such entries outnumber the held ones, they go.
    void DropUnheld();

    KeyArena names_;
    FlatKeyIndex<int32_t> counts_;
    std::size_t held_ = 0;
};

}  // namespace rw
