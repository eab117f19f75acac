#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// One logged change as the host's undo manager holds it.
class IZEPUndoCommand : public virtual IUnknown {
public:
    virtual std::string Caption() = 0;
    // Reverts the change. A non-zero result means the replay failed and the model is as before.
    virtual int32_t Undo() = 0;
    // Makes the change again. A non-zero result means the replay failed and the model is as before.
    virtual int32_t Redo() = 0;
    // Asks the memory for what a replay of this command will read `depth` pointers away from the
    // command (1: what the command points to, 2: what those point to), reading only what the
    // shallower depths asked for. A manager replaying a run of commands calls it a few commands
    // ahead, the shallower depths further ahead, once it has asked for the command's own memory,
    // so that the replays' cache misses are waited for side by side. Doing nothing is correct.
    // It may not throw: the manager asks outside the replay's own failure handling, so a step
    // whose hint failed would be lost from both histories.
    virtual void Prefetch(int32_t depth) noexcept { static_cast<void>(depth); }
};

}  // namespace rw
