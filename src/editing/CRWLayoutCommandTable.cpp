#include <algorithm>

#include "editing/CRWLayoutCommands.h"

namespace rw {

namespace {

using C = CRWLayoutCommands;

}  // namespace

// The commands with an operation of their own, one row per id in ascending order. A row whose
// handlers are null answers its command disabled: its operation is added by filling in the row
// (a member of CRWLayoutCommands in a file of its own; Ask, Run, RunFor and RunWith adapt the
// plain handler shapes, a lambda any other).
std::span<const CRWLayoutCommands::CommandRow> CRWLayoutCommands::CommandTable() {
    // The panel-stack commands 130-138 share one query and one operation.
    static constexpr QueryHandler kAskPanels = AskFor<&C::QueryCmdPanelStack>;
    static constexpr ExecuteHandler kRunPanels = RunFor<&C::ExecuteCmdPanelStack>;
    static constexpr CommandRow kRows[] = {
        {0, "add subsection before the selected one", Ask<&C::QueryCmdAddSubsection>,
         RunWith<&C::ExecuteCmdAddSubsection, false>},
        {1, "add subsection after the selected one", Ask<&C::QueryCmdAddSubsection>,
         RunWith<&C::ExecuteCmdAddSubsection, true>},
        {2, "align bottoms", Ask<&C::QueryCmdAlignVertically>, RunFor<&C::Align>},
        {3, "align centres", Ask<&C::QueryCmdAlignHorizontally>, RunFor<&C::Align>},
        {4, "align left edges", Ask<&C::QueryCmdAlignHorizontally>, RunFor<&C::Align>},
        {5, "align middles", Ask<&C::QueryCmdAlignVertically>, RunFor<&C::Align>},
        {6, "align right edges", Ask<&C::QueryCmdAlignHorizontally>, RunFor<&C::Align>},
        {7, "align to grid", Ask<&C::QueryCmdInFieldMode>, Run<&C::AlignToGrid>},
        {8, "align tops", Ask<&C::QueryCmdAlignVertically>, RunFor<&C::Align>},
        {10, "apply defaults", Ask<&C::QueryCmdInFieldOrSubsectionMode>, Run<&C::ExecuteCmdApplyDefaults>},
        {33, "check edges", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdCheckEdges>},
        {34, "copy", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdCopy>},
        {35, "cut", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdCut>},
        {40, "delete", Ask<&C::QueryCmdDelete>, Run<&C::ExecuteCmdDelete>},
        {41, "distribute horizontally", Ask<&C::QueryCmdDistribute>, RunFor<&C::Distribute>},
        {42, "distribute horizontally over the page width", Ask<&C::QueryCmdDistributeRTP>, RunFor<&C::Distribute>},
        {43, "distribute vertically", Ask<&C::QueryCmdDistribute>, RunFor<&C::Distribute>},
        {44, "distribute vertically over the subsection height", Ask<&C::QueryCmdDistributeRTP>, RunFor<&C::Distribute>},
        {47, "duplicate", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdDuplicate>},
        {86, "insert auto text", Ask<&C::QueryCmdInsertAutoText>,
         [](C& commands, int32_t, const Variant& argument, ErrorInfoPtr& errorInfo, RWStatus& status) {
             commands.AutoText(argument, errorInfo, status);
         }},
        {87, "insert link", Ask<&C::QueryCmdInsertLink>, Run<&C::ExecuteCmdInsertLink>},
        {88, "insert panel-stack selector", Ask<&C::QueryCmdInsertPanelStackSelector>,
         Run<&C::ExecuteCmdInsertPanelStackSelector>},
        {116, "nudge down", Ask<&C::QueryCmdInFieldMode>, RunFor<&C::ExecuteCmdNudge>},
        {117, "nudge left", Ask<&C::QueryCmdInFieldMode>, RunFor<&C::ExecuteCmdNudge>},
        {118, "nudge right", Ask<&C::QueryCmdInFieldMode>, RunFor<&C::ExecuteCmdNudge>},
        {119, "nudge up", Ask<&C::QueryCmdInFieldMode>, RunFor<&C::ExecuteCmdNudge>},
        {130, "insert a panel after the current one", kAskPanels, kRunPanels},
        {131, "insert a panel before the current one", kAskPanels, kRunPanels},
        {132, "append a panel", kAskPanels, kRunPanels},
        {133, "insert a panel at the start", kAskPanels, kRunPanels},
        {134, "move the current panel toward the start", kAskPanels, kRunPanels},
        {135, "move the current panel toward the end", kAskPanels, kRunPanels},
        {136, "show the next panel", kAskPanels, kRunPanels},
        {137, "show the previous panel", kAskPanels, kRunPanels},
        {138, "remove the current panel", kAskPanels, kRunPanels},
        {140, "paste", Ask<&C::QueryCmdPaste>, Run<&C::ExecuteCmdPaste>},
        {141, "paste formatting", Ask<&C::QueryCmdPasteFormatting>, Run<&C::ExecuteCmdPasteFormatting>},
        {149, "restore image size", Ask<&C::QueryCmdRestoreImageSize>, Run<&C::ExecuteCmdRestoreImageSize>},
        {160, "select all", Ask<&C::QueryCmdSelectAll>, Run<&C::ExecuteCmdSelectAll>},
        {174, "set defaults", Ask<&C::QueryCmdInFieldOrSubsectionMode>, Run<&C::ExecuteCmdSetDefaults>},
        {182, "size to grid", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdSizeToGrid>},
        {183, "size to narrowest", Ask<&C::QueryCmdSizeToNarrowestOrWidest>,
         RunWith<&C::ExecuteCmdSizeToNarrowestOrWidest, true>},
        {184, "size to shortest", Ask<&C::QueryCmdSizeToShortestOrTallest>,
         RunWith<&C::ExecuteCmdSizeToShortestOrTallest, true>},
        {185, "size to tallest", Ask<&C::QueryCmdSizeToShortestOrTallest>,
         RunWith<&C::ExecuteCmdSizeToShortestOrTallest, false>},
        {186, "size to widest", Ask<&C::QueryCmdSizeToNarrowestOrWidest>,
         RunWith<&C::ExecuteCmdSizeToNarrowestOrWidest, false>},
        {229, "toggle all conditional formatting",
         [](C& commands, int32_t, Variant& state, bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
             commands.QueryCmdCondFormatting(state, enabled, errorInfo, status);
         },
         [](C& commands, int32_t, const Variant& argument, ErrorInfoPtr& errorInfo, RWStatus& status) {
             commands.ExecuteCmdCondFormatting(argument, errorInfo, status);
         }},
        {263, "bring forward", Ask<&C::QueryCmdZOrderBring>, RunFor<&C::ExecuteCmdZOrder>},
        {264, "bring to front", Ask<&C::QueryCmdZOrderBring>, RunFor<&C::ExecuteCmdZOrder>},
        {265, "send backward", Ask<&C::QueryCmdZOrderSend>, RunFor<&C::ExecuteCmdZOrder>},
        {266, "send to back", Ask<&C::QueryCmdZOrderSend>, RunFor<&C::ExecuteCmdZOrder>},
    };
    return kRows;
}

const CRWLayoutCommands::CommandRow* CRWLayoutCommands::FindCommand(int32_t command) {
    const auto rows = CommandTable();
    const auto found = std::lower_bound(rows.begin(), rows.end(), command,
                                        [](const CommandRow& row, int32_t id) { return row.command < id; });
    return found != rows.end() && found->command == command ? &*found : nullptr;
}

}  // namespace rw
