#include "editing/modRWExecuteCommand.h"

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"

namespace rw {

namespace {
constexpr const char* kModule = "modRWExecuteCommand";
}  // namespace

RWStatus ExecuteUndoCommand(CRWDocument& document, CRWCommand& command, Variant& reserved,
                            ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "ExecuteUndoCommand", errorInfo, status, [&] {
        // Kept alive for the replay's duration. Until the editing commands install the model's
        // replay, undo has nothing to replay with.
        const auto replay = RWRuntime::Current()->UndoReplay();
        if (!replay) throw RWError::MissingObject("undo replay");
        return replay->ExecuteUndoCommand(document, command, reserved, errorInfo);
    });
    return status;
}

ScopedUndoReplay::ScopedUndoReplay(std::shared_ptr<IRWUndoReplay> replay)
    : ScopedRuntimeSlot(&RWRuntime::UndoReplay, std::move(replay)) {}

}  // namespace rw
