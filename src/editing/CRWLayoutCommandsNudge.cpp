/*
 * Turns a nudge command number into a signed distance of one grid step, taken from the document's
 * properties, and has the selection move by it.
 */
#include <algorithm>
#include <iterator>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "formatting/CRWDocumentProperties.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";

}  // namespace

void CRWLayoutCommands::ExecuteCmdNudge(int32_t command, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdNudge", errorInfo, status, [&] {
        struct NudgeRow {
            int32_t command;
            bool horizontal;
            double sign;
        };
        // The sign gives the direction along the axis: with GridX at 0.25, command 117 asks for
        // -0.25 and 118 for 0.25, while 116 and 119 do the same with GridY.
        static constexpr NudgeRow kNudges[] = {{116, false, 1.0}, {117, true, -1.0}, {118, true, 1.0}, {119, false, -1.0}};
        const auto row = std::find_if(std::begin(kNudges), std::end(kNudges),
                                      [command](const NudgeRow& nudge) { return nudge.command == command; });
        if (row == std::end(kNudges)) throw RWError(errors::InvalidProcedureCall, "No nudge for this command");
        auto& properties = *RWRequire(Document().Properties(), "document properties");
        const double step = row->horizontal ? properties.GridX() : properties.GridY();
        // Starts as failed, so that success has to come from the selection itself.
        RWStatus nudged = RWStatus::Failed;
        Selection().Nudge(row->horizontal, row->sign * step, errorInfo, nudged);
        return nudged;
    });
}

}  // namespace rw
