/*
 * Counts how many objects bear each name. names_ holds the characters, counts_ finds a count by
 * its name, and held_ tells how many counts are above 0, so it moves only when a count leaves or
 * reaches 0.
 */
#include "core/RWNamesInScope.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rw {

namespace {

constexpr std::size_t kUnheldKept = 1024;  // entries at 0 kept before any are dropped

}  // namespace

void RWNamesInScope::Add(std::string_view name) {
    Bear(*counts_.Insert(name, 0, [&](std::string_view kept) { return names_.Keep(kept); }).first);
}

void RWNamesInScope::CountKept(const std::vector<std::string_view>& kept) {
    counts_.Reserve(kept.size());
    // For A, B, A the counts end at 2 and 1, and held_ at 2.
    for (const std::string_view name : kept) Bear(*counts_.Insert(name, 0).first);
}

void RWNamesInScope::Remove(std::string_view name) {
    int32_t* count = counts_.Find(name);
    if (!count || *count == 0) return;
    if (--*count == 0) {
        --held_;
        const std::size_t unheld = counts_.Size() - held_;
        // With 10 names held the rebuild waits for 1025 entries at 0, with 3000 held for 3001.
        if (unheld > kUnheldKept && unheld > held_) DropUnheld();
    }
}

void RWNamesInScope::Rename(std::string_view oldName, std::string_view newName) {
    if (oldName == newName) return;
    Remove(oldName);
    Add(newName);
}

void RWNamesInScope::DropUnheld() {
    std::vector<std::pair<std::string_view, int32_t>> held;
    held.reserve(held_);
    counts_.ForEachEntry([&](std::string_view name, int32_t count) {
        if (count > 0) held.emplace_back(name, count);
    });
    RWNamesInScope kept;
    kept.counts_.Reserve(held.size());
    // Each name is copied before the assignment below lets go of the blocks these views point
    // into.
    for (const auto& [name, count] : held) {
        *kept.counts_.Insert(name, 0, [&](std::string_view copy) { return kept.names_.Keep(copy); }).first = count;
    }
    kept.held_ = held.size();
    *this = std::move(kept);
}

}  // namespace rw
