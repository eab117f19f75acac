/*
 * Maps edit command ids to the handlers that query and run them. CommandTable owns the constant
 * rows and FindCommand looks an id up in them. QueryCmd and ExecuteCmd of CRWLayoutCommands call
 * the handlers of the row found, passing themselves as the target, and treat an id without a row
 * as a possible property command. The lookup is a binary search, so it depends on the rows being
 * sorted by id.
 */
#include <algorithm>

#include "editing/CRWLayoutCommands.h"
#include "editing/RWEditCommand.h"

namespace rw {

namespace {

using C = CRWLayoutCommands;
namespace E = RWEditCommand;

}  // namespace

// The commands with an operation of their own, one row per id in ascending order. A row whose
// handlers are null answers its command disabled: its operation is added by filling in the row
// (a member of CRWLayoutCommands in a file of its own; Ask, Run, RunFor and RunWith adapt the
// plain handler shapes, a lambda any other).
std::span<const CRWLayoutCommands::CommandRow> CRWLayoutCommands::CommandTable() {
    // The panel-stack commands (InsertPanelAfter-RemovePanel) share one query and one operation.
    static constexpr QueryHandler kAskPanels = AskFor<&C::QueryCmdPanelStack>;
    // A single operation can serve the whole group because the handler receives the command id and
    // can tell the commands apart by it. The align, distribute, nudge and z-order rows use RunFor
    // in the same way.
    static constexpr ExecuteHandler kRunPanels = RunFor<&C::ExecuteCmdPanelStack>;
    // A new row goes where its numeric id belongs, not where its name or group would suggest. In
    // the wrong place FindCommand could miss it, or miss its neighbours, and the dispatchers would
    // then try the id as a property command. Where two commands share an operation through
    // RunWith, the constant tells them apart: ExecuteCmdAddSubsection gets false for before and
    // true for after, and the narrowest and shortest sizes get true where the widest and tallest
    // get false.
    static constexpr CommandRow kRows[] = {
        {E::AddSubsectionBefore, "add subsection before the selected one", Ask<&C::QueryCmdAddSubsection>,
         RunWith<&C::ExecuteCmdAddSubsection, false>},
        {E::AddSubsectionAfter, "add subsection after the selected one", Ask<&C::QueryCmdAddSubsection>,
         RunWith<&C::ExecuteCmdAddSubsection, true>},
        {E::AlignBottoms, "align bottoms", Ask<&C::QueryCmdAlignVertically>, RunFor<&C::Align>},
        {E::AlignCentres, "align centres", Ask<&C::QueryCmdAlignHorizontally>, RunFor<&C::Align>},
        {E::AlignLeftEdges, "align left edges", Ask<&C::QueryCmdAlignHorizontally>, RunFor<&C::Align>},
        {E::AlignMiddles, "align middles", Ask<&C::QueryCmdAlignVertically>, RunFor<&C::Align>},
        {E::AlignRightEdges, "align right edges", Ask<&C::QueryCmdAlignHorizontally>, RunFor<&C::Align>},
        {E::AlignToGrid, "align to grid", Ask<&C::QueryCmdInFieldMode>, Run<&C::AlignToGrid>},
        {E::AlignTops, "align tops", Ask<&C::QueryCmdAlignVertically>, RunFor<&C::Align>},
        {E::ApplyDefaults, "apply defaults", Ask<&C::QueryCmdInFieldOrSubsectionMode>, Run<&C::ExecuteCmdApplyDefaults>},
        {E::CheckEdges, "check edges", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdCheckEdges>},
        {E::Copy, "copy", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdCopy>},
        {E::Cut, "cut", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdCut>},
        {E::Delete, "delete", Ask<&C::QueryCmdDelete>, Run<&C::ExecuteCmdDelete>},
        {E::DistributeHorizontally, "distribute horizontally", Ask<&C::QueryCmdDistribute>, RunFor<&C::Distribute>},
        {E::DistributeHorizontallyOverPage, "distribute horizontally over the page width", Ask<&C::QueryCmdDistributeRTP>, RunFor<&C::Distribute>},
        {E::DistributeVertically, "distribute vertically", Ask<&C::QueryCmdDistribute>, RunFor<&C::Distribute>},
        {E::DistributeVerticallyOverSubsection, "distribute vertically over the subsection height", Ask<&C::QueryCmdDistributeRTP>, RunFor<&C::Distribute>},
        {E::Duplicate, "duplicate", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdDuplicate>},
        {E::InsertAutoText, "insert auto text", Ask<&C::QueryCmdInsertAutoText>,
         [](C& commands, int32_t, const Variant& argument, ErrorInfoPtr& errorInfo, RWStatus& status) {
             // Written out as a lambda because AutoText needs the caller's argument but not the
             // command id.
             commands.AutoText(argument, errorInfo, status);
         }},
        {E::InsertLink, "insert link", Ask<&C::QueryCmdInsertLink>, Run<&C::ExecuteCmdInsertLink>},
        {E::InsertPanelStackSelector, "insert panel-stack selector", Ask<&C::QueryCmdInsertPanelStackSelector>,
         Run<&C::ExecuteCmdInsertPanelStackSelector>},
        {E::NudgeDown, "nudge down", Ask<&C::QueryCmdInFieldMode>, RunFor<&C::ExecuteCmdNudge>},
        {E::NudgeLeft, "nudge left", Ask<&C::QueryCmdInFieldMode>, RunFor<&C::ExecuteCmdNudge>},
        {E::NudgeRight, "nudge right", Ask<&C::QueryCmdInFieldMode>, RunFor<&C::ExecuteCmdNudge>},
        {E::NudgeUp, "nudge up", Ask<&C::QueryCmdInFieldMode>, RunFor<&C::ExecuteCmdNudge>},
        {E::InsertPanelAfter, "insert a panel after the current one", kAskPanels, kRunPanels},
        {E::InsertPanelBefore, "insert a panel before the current one", kAskPanels, kRunPanels},
        {E::AppendPanel, "append a panel", kAskPanels, kRunPanels},
        {E::InsertPanelAtStart, "insert a panel at the start", kAskPanels, kRunPanels},
        {E::MovePanelTowardStart, "move the current panel toward the start", kAskPanels, kRunPanels},
        {E::MovePanelTowardEnd, "move the current panel toward the end", kAskPanels, kRunPanels},
        {E::ShowNextPanel, "show the next panel", kAskPanels, kRunPanels},
        {E::ShowPreviousPanel, "show the previous panel", kAskPanels, kRunPanels},
        {E::RemovePanel, "remove the current panel", kAskPanels, kRunPanels},
        {E::Paste, "paste", Ask<&C::QueryCmdPaste>, Run<&C::ExecuteCmdPaste>},
        {E::PasteFormatting, "paste formatting", Ask<&C::QueryCmdPasteFormatting>, Run<&C::ExecuteCmdPasteFormatting>},
        {E::RestoreImageSize, "restore image size", Ask<&C::QueryCmdRestoreImageSize>, Run<&C::ExecuteCmdRestoreImageSize>},
        {E::SelectAll, "select all", Ask<&C::QueryCmdSelectAll>, Run<&C::ExecuteCmdSelectAll>},
        {E::SetDefaults, "set defaults", Ask<&C::QueryCmdInFieldOrSubsectionMode>, Run<&C::ExecuteCmdSetDefaults>},
        {E::SizeToGrid, "size to grid", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdSizeToGrid>},
        {E::SizeToNarrowest, "size to narrowest", Ask<&C::QueryCmdSizeToNarrowestOrWidest>,
         RunWith<&C::ExecuteCmdSizeToNarrowestOrWidest, true>},
        {E::SizeToShortest, "size to shortest", Ask<&C::QueryCmdSizeToShortestOrTallest>,
         RunWith<&C::ExecuteCmdSizeToShortestOrTallest, true>},
        {E::SizeToTallest, "size to tallest", Ask<&C::QueryCmdSizeToShortestOrTallest>,
         RunWith<&C::ExecuteCmdSizeToShortestOrTallest, false>},
        {E::SizeToWidest, "size to widest", Ask<&C::QueryCmdSizeToNarrowestOrWidest>,
         RunWith<&C::ExecuteCmdSizeToNarrowestOrWidest, false>},
        {E::ToggleAllCondFormatting, "toggle all conditional formatting",
         [](C& commands, int32_t, Variant& state, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
             // This query also fills `state`, which the Ask rows do not spell out: the command is
             // a toggle, so a caller may want its present position as well as whether it is
             // enabled.
             commands.QueryCmdCondFormatting(state, enabled, errorInfo, status);
         },
         [](C& commands, int32_t, const Variant& argument, ErrorInfoPtr& errorInfo, RWStatus& status) {
             // The argument is handed through unchanged, and the id is dropped because the handler
             // serves this one command and names it itself.
             commands.ExecuteCmdCondFormatting(argument, errorInfo, status);
         }},
        {E::BringForward, "bring forward", Ask<&C::QueryCmdZOrderBring>, RunFor<&C::ExecuteCmdZOrder>},
        {E::BringToFront, "bring to front", Ask<&C::QueryCmdZOrderBring>, RunFor<&C::ExecuteCmdZOrder>},
        {E::SendBackward, "send backward", Ask<&C::QueryCmdZOrderSend>, RunFor<&C::ExecuteCmdZOrder>},
        {E::SendToBack, "send to back", Ask<&C::QueryCmdZOrderSend>, RunFor<&C::ExecuteCmdZOrder>},
    };
    // The rows have static storage, so the span, and the row pointers FindCommand takes from it,
    // stay valid after the return.
    return kRows;
}

// Null means that the id has no row, which is not the same as a row with null handlers: the first
// sends the dispatchers on to the property commands, the second stops there with nothing done.
const CRWLayoutCommands::CommandRow* CRWLayoutCommands::FindCommand(int32_t command) {
    const auto rows = CommandTable();
    // Finds the first row whose id is not below `command`. With rows 10, 20 and 30, for example,
    // 20 stops at its own row, 25 stops at 30, and 40 runs to the end.
    const auto found = std::lower_bound(rows.begin(), rows.end(), command,
                                        [](const CommandRow& row, int32_t id) { return row.command < id; });
    // The end test has to come first, since the end cannot be dereferenced. The equality test then
    // rejects a neighbour, such as 30 found for 25 in the example above.
    return found != rows.end() && found->command == command ? &*found : nullptr;
}

}  // namespace rw
