#include "tracking/RWEditSteps.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "tracking/CRWCommand.h"

namespace rw {

namespace {

using Held = CRWUndoStack::Held;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A step as the hold would make it: a group's, or a record logged outside every group.
struct Unit {
    std::size_t first = 0;
    std::size_t end = 0;
    const Held::Step* step = nullptr;  // null for a record alone
    uint64_t edit = 0;                 // the outermost edit among its records; 0 for none
    bool handlersOnly = false;         // a handler logged every one of its records
};

std::vector<Unit> UnitsOf(const Held& held) {
    std::vector<Unit> units;
    units.reserve(held.records.size());
    const auto add = [&](std::size_t first, std::size_t end, const Held::Step* step) {
        Unit unit{first, end, step, 0, first < end};
        for (std::size_t each = first; each < end; ++each) {
            const RWEditOrigin& origin = held.records[each]->Origin();
            if (unit.edit == 0 || (origin.edit != 0 && origin.edit < unit.edit)) unit.edit = origin.edit;
            unit.handlersOnly = unit.handlersOnly && origin.byHandler;
        }
        units.push_back(unit);
    };
    std::size_t at = 0;
    for (std::size_t each = 0; each < held.ClosedSteps(); ++each) {
        const Held::Step& step = held.steps[each];
        for (; at < step.first; ++at) add(at, at + 1, nullptr);
        add(step.first, step.end, &step);
        at = step.end;
    }
    for (; at < held.records.size(); ++at) add(at, at + 1, nullptr);
    return units;
}

// For each unit a handler logged alone, the unit of the edit it heard of that it joins: the
// edit's next own one (an edit announces a change before it logs it), else its last before (one
// that logs first); kNone where the edit logged nothing of its own.
std::vector<std::size_t> JoinedUnits(const std::vector<Unit>& units) {
    std::vector<std::size_t> joins(units.size(), kNone);
    std::unordered_map<uint64_t, std::size_t> lastOwn;  // by edit
    std::unordered_map<uint64_t, std::vector<std::size_t>> waiting;  // a handler's, for the next own
    for (std::size_t each = 0; each < units.size(); ++each) {
        const Unit& unit = units[each];
        if (unit.edit == 0) continue;
        if (unit.handlersOnly) {
            waiting[unit.edit].push_back(each);
            continue;
        }
        lastOwn[unit.edit] = each;
        const auto found = waiting.find(unit.edit);
        if (found == waiting.end()) continue;
        for (const std::size_t handlers : found->second) joins[handlers] = each;
        waiting.erase(found);
    }
    for (const auto& [edit, handlers] : waiting) {
        const auto own = lastOwn.find(edit);
        if (own == lastOwn.end()) continue;
        for (const std::size_t each : handlers) joins[each] = own->second;
    }
    return joins;
}

}  // namespace

Held RWEditSteps(Held held) {
    if (!held.closes.empty() || held.depth != 0) return held;
    const auto byHandler = [](const auto& record) { return record->Origin().byHandler; };
    if (std::none_of(held.records.begin(), held.records.end(), byHandler)) return held;
    const std::vector<Unit> units = UnitsOf(held);
    const std::vector<std::size_t> joins = JoinedUnits(units);
    // Each own unit with the handlers' units that join it, in the order logged; made where the
    // last of them stood.
    std::vector<std::vector<std::size_t>> parts(units.size());
    for (std::size_t each = 0; each < units.size(); ++each) {
        if (joins[each] != kNone) parts[joins[each]].push_back(each);
    }
    std::vector<std::size_t> madeAt(units.size(), kNone);
    for (std::size_t each = 0; each < units.size(); ++each) {
        if (parts[each].empty()) continue;
        parts[each].push_back(each);
        std::sort(parts[each].begin(), parts[each].end());
        madeAt[parts[each].back()] = each;
    }
    Held steps;
    steps.outer = held.outer;
    steps.cleared = held.cleared;
    steps.records.reserve(held.records.size());
    const auto append = [&](const Unit& unit) {
        steps.records.insert(steps.records.end(), held.records.begin() + static_cast<std::ptrdiff_t>(unit.first),
                             held.records.begin() + static_cast<std::ptrdiff_t>(unit.end));
    };
    for (std::size_t each = 0; each < units.size(); ++each) {
        const Unit& unit = units[each];
        if (joins[each] == kNone && parts[each].empty()) {
            if (unit.step) steps.steps.push_back({steps.records.size(), 0, unit.step->caption});
            append(unit);
            if (unit.step) steps.steps.back().end = steps.records.size();
        }
        if (madeAt[each] == kNone) continue;
        const Unit& own = units[madeAt[each]];
        steps.steps.push_back(
            {steps.records.size(), 0, own.step ? own.step->caption : held.records[own.first]->Caption()});
        for (const std::size_t part : parts[madeAt[each]]) append(units[part]);
        steps.steps.back().end = steps.records.size();
    }
    return steps;
}

}  // namespace rw
