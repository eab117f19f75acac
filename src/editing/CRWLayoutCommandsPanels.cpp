/*
 * Runs the commands that insert, move, scroll and remove the panels of the one selected panel
 * stack. One table ties each command number to its call and to the rule that enables it, so the
 * query and the execution look up the same row. Both take the current position and the count from
 * the panel list at the moment of the call. Positions count from 1 here, so the last panel's
 * position equals the count.
 */
#include <algorithm>
#include <iterator>
#include <memory>

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutCommands.h"
#include "fields/IRWField.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";

// One panel-stack command: its call on the panel list, given the current position and the
// number of panels, and when it is enabled.
struct PanelCommandRow {
    int32_t command;
    RWStatus (*call)(CRWPanels& panels, int32_t current, int32_t count, ErrorInfoPtr& errorInfo);
    bool (*enabled)(int32_t current, int32_t count);
};

RWStatus InsertAt(CRWPanels& panels, int32_t position, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<CRWFieldPanel> made;
    return panels.Insert(position, made, errorInfo);
}

bool Always(int32_t, int32_t) { return true; }
bool NotFirst(int32_t current, int32_t) { return current > 1; }
bool NotLast(int32_t current, int32_t count) { return current < count; }
// Guards removal: with a count of 1 the rule gives false, so the query does not offer to remove
// the last remaining panel.
bool SeveralPanels(int32_t, int32_t count) { return count > 1; }

// With the second of three panels current, 130 inserts at 3, 131 at 2, 132 at 4 and 133 at 1; 134
// moves the panel from 2 to 1 and 135 from 2 to 3.
constexpr PanelCommandRow kPanelCommands[] = {
    {130, [](CRWPanels& p, int32_t current, int32_t, ErrorInfoPtr& e) { return InsertAt(p, current + 1, e); }, Always},
    {131, [](CRWPanels& p, int32_t current, int32_t, ErrorInfoPtr& e) { return InsertAt(p, current, e); }, Always},
    {132, [](CRWPanels& p, int32_t, int32_t count, ErrorInfoPtr& e) { return InsertAt(p, count + 1, e); }, Always},
    {133, [](CRWPanels& p, int32_t, int32_t, ErrorInfoPtr& e) { return InsertAt(p, 1, e); }, Always},
    {134, [](CRWPanels& p, int32_t current, int32_t, ErrorInfoPtr& e) { return p.Move(current, current - 1, e); },
     NotFirst},
    {135, [](CRWPanels& p, int32_t current, int32_t, ErrorInfoPtr& e) { return p.Move(current, current + 1, e); },
     NotLast},
    {136, [](CRWPanels& p, int32_t, int32_t, ErrorInfoPtr& e) { return p.Scroll(1, e); }, NotLast},
    {137, [](CRWPanels& p, int32_t, int32_t, ErrorInfoPtr& e) { return p.Scroll(-1, e); }, NotFirst},
    {138, [](CRWPanels& p, int32_t current, int32_t, ErrorInfoPtr& e) { return p.Remove(current, e); },
     SeveralPanels},
};

const PanelCommandRow* FindPanelCommand(int32_t command) {
    const auto row = std::find_if(std::begin(kPanelCommands), std::end(kPanelCommands),
                                  [command](const PanelCommandRow& candidate) { return candidate.command == command; });
    return row == std::end(kPanelCommands) ? nullptr : &*row;
}

}  // namespace

// Null means that no single panel stack is selected, which the query takes as disabled; a stack
// without a panel list raises instead.
std::shared_ptr<CRWPanels> CRWLayoutCommands::SelectedPanels() {
    const auto field = SingleSelectedField();
    const auto stack = field ? RWCastToFieldPanelStack(field) : nullptr;
    return stack ? RWRequire(stack->Panels(), "panels of the stack") : nullptr;
}

void CRWLayoutCommands::QueryCmdPanelStack(int32_t command, bool& enabled, ErrorInfoPtr& errorInfo,
                                           RWStatus& status) {
    RunTraced(kClass, "QueryCmdPanelStack", errorInfo, status, [&] {
        const PanelCommandRow* row = FindPanelCommand(command);
        const auto panels = row ? SelectedPanels() : nullptr;
        // The null test comes first, so an unknown number or another selection disables the
        // command without reading a position.
        enabled = panels && row->enabled(panels->CurrentIndex(), panels->Count());
        return RWStatus::Done;
    });
}

// The stack is the one this layout's selection holds, the one the query looked at, so the
// command never runs on a stack whose rule was not checked.
void CRWLayoutCommands::ExecuteCmdPanelStack(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdPanelStack", errorInfo, status, [&] {
        const PanelCommandRow* row = FindPanelCommand(command);
        // An unknown number counts as done and changes nothing; this comes before the stack is
        // required, so it raises nothing even without a selection.
        if (!row) return RWStatus::Done;
        CRWPanels& panels = *RWRequire(SelectedPanels(), "selected panel stack");
        return row->call(panels, panels.CurrentIndex(), panels.Count(), errorInfo);
    });
}

}  // namespace rw
