#include "editing/modRWExecuteCommand.h"

#include <utility>

#include "core/modRWErrorTrap.h"

namespace rw {

namespace {
constexpr const char* kModule = "modRWExecuteCommand";

// The editing commands install the model's replay; until they do, undo has nothing to replay with.
thread_local std::shared_ptr<IRWUndoReplay> threadReplay;
}  // namespace

RWStatus ExecuteUndoCommand(CRWDocument& document, CRWCommand& command, Variant& reserved,
                            ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "ExecuteUndoCommand", errorInfo, status, [&] {
        const auto replay = threadReplay;  // kept alive for the replay's duration
        if (!replay) throw RWError::MissingObject("undo replay");
        return replay->ExecuteUndoCommand(document, command, reserved, errorInfo);
    });
    return status;
}

ScopedUndoReplay::ScopedUndoReplay(std::shared_ptr<IRWUndoReplay> replay)
    : previous_(std::exchange(threadReplay, std::move(replay))) {}

ScopedUndoReplay::~ScopedUndoReplay() { threadReplay = std::move(previous_); }

}  // namespace rw
