#pragma once

#include <memory>

#include "core/ScopedRuntimeSlot.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWCommand;
class CRWDocument;

// What replays one logged change: re-applies the change that `command` describes to `document`
// through the model's own operations, reading its type and parameters ("PARAM_NEWVALUE", never
// "PARAM_OLDVALUE"). It leaves the undo log's recording flag alone. Status 1 when the change was
// replayed or there is nothing to replay for its type; status 3 (the failure reported, its error
// information in `errorInfo`) when it failed.
class IRWUndoReplay {
public:
    virtual ~IRWUndoReplay() = default;
    virtual RWStatus ExecuteUndoCommand(CRWDocument& document, CRWCommand& command,
                                        Variant& reserved, ErrorInfoPtr& errorInfo) = 0;
};

// Replays one logged change (the undo and redo of every command come here) with the replay of
// this thread; without one, with the library's own replay, which re-applies the change through
// the model (a command type without a replay is done at once). Never raises.
RWStatus ExecuteUndoCommand(CRWDocument& document, CRWCommand& command, Variant& reserved,
                            ErrorInfoPtr& errorInfo);

// Makes `replay` the replay of this thread for the lifetime of the scope, and puts the previous
// one back after it.
class ScopedUndoReplay : public ScopedRuntimeSlot<IRWUndoReplay> {
public:
    explicit ScopedUndoReplay(std::shared_ptr<IRWUndoReplay> replay);
};

}  // namespace rw
