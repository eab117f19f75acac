#include <algorithm>

#include "editing/CRWLayoutCommands.h"

namespace rw {

namespace {

using C = CRWLayoutCommands;

}  // namespace

// The commands with an operation of their own, one row per id in ascending order. A row whose
// handlers are null answers its command disabled: its operation is added by filling in the row
// (a member of CRWLayoutCommands in a file of its own; Ask and Run adapt the plain handler shapes,
// a lambda any other).
std::span<const CRWLayoutCommands::CommandRow> CRWLayoutCommands::CommandTable() {
    // The alignments along one edge share a handler that reads its edge from the command.
    static constexpr ExecuteHandler kAlign = [](C& commands, int32_t command, const Variant&, ErrorInfoPtr& errorInfo,
                                                RWStatus& status) { commands.Align(command, errorInfo, status); };
    static constexpr ExecuteHandler kNudge = [](C& commands, int32_t command, const Variant&, ErrorInfoPtr& errorInfo,
                                                RWStatus& status) { commands.ExecuteCmdNudge(command, errorInfo, status); };
    static constexpr ExecuteHandler kDistribute = [](C& commands, int32_t command, const Variant&,
                                                     ErrorInfoPtr& errorInfo, RWStatus& status) {
        commands.Distribute(command, errorInfo, status);
    };
    static constexpr CommandRow kRows[] = {
        {0, "add subsection before the selected one", nullptr, nullptr},
        {1, "add subsection after the selected one", nullptr, nullptr},
        {2, "align bottoms", Ask<&C::QueryCmdAlignVertically>, kAlign},
        {3, "align centres", Ask<&C::QueryCmdAlignHorizontally>, kAlign},
        {4, "align left edges", Ask<&C::QueryCmdAlignHorizontally>, kAlign},
        {5, "align middles", Ask<&C::QueryCmdAlignVertically>, kAlign},
        {6, "align right edges", Ask<&C::QueryCmdAlignHorizontally>, kAlign},
        {7, "align to grid", Ask<&C::QueryCmdInFieldMode>, Run<&C::AlignToGrid>},
        {8, "align tops", Ask<&C::QueryCmdAlignVertically>, kAlign},
        {10, "apply defaults", nullptr, nullptr},
        {33, "check edges", Ask<&C::QueryCmdInFieldMode>, Run<&C::ExecuteCmdCheckEdges>},
        {34, "copy", nullptr, nullptr},
        {35, "cut", nullptr, nullptr},
        {40, "delete", nullptr, nullptr},
        {41, "distribute horizontally", Ask<&C::QueryCmdDistribute>, kDistribute},
        {42, "distribute horizontally over the page width", Ask<&C::QueryCmdDistributeRTP>, kDistribute},
        {43, "distribute vertically", Ask<&C::QueryCmdDistribute>, kDistribute},
        {44, "distribute vertically over the subsection height", Ask<&C::QueryCmdDistributeRTP>, kDistribute},
        {47, "duplicate", nullptr, nullptr},
        {86, "insert auto text", nullptr, nullptr},
        {87, "insert link", nullptr, nullptr},
        {88, "insert panel-stack selector", nullptr, nullptr},
        {116, "nudge down", Ask<&C::QueryCmdInFieldMode>, kNudge},
        {117, "nudge left", Ask<&C::QueryCmdInFieldMode>, kNudge},
        {118, "nudge right", Ask<&C::QueryCmdInFieldMode>, kNudge},
        {119, "nudge up", Ask<&C::QueryCmdInFieldMode>, kNudge},
        {130, "insert a panel after the current one", nullptr, nullptr},
        {131, "insert a panel before the current one", nullptr, nullptr},
        {132, "append a panel", nullptr, nullptr},
        {133, "insert a panel at the start", nullptr, nullptr},
        {134, "move the current panel toward the start", nullptr, nullptr},
        {135, "move the current panel toward the end", nullptr, nullptr},
        {136, "show the next panel", nullptr, nullptr},
        {137, "show the previous panel", nullptr, nullptr},
        {138, "remove the current panel", nullptr, nullptr},
        {140, "paste", nullptr, nullptr},
        {141, "paste formatting", nullptr, nullptr},
        {149, "restore image size", nullptr, nullptr},
        {160, "select all", Ask<&C::QueryCmdSelectAll>, Run<&C::ExecuteCmdSelectAll>},
        {174, "set defaults", nullptr, nullptr},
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
        {263, "bring forward", nullptr, nullptr},
        {264, "bring to front", nullptr, nullptr},
        {265, "send backward", nullptr, nullptr},
        {266, "send to back", nullptr, nullptr},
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
