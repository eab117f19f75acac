#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// One logged change as the host's undo manager holds it.
class IZEPUndoCommand : public virtual IUnknown {
public:
    virtual std::string Caption() = 0;
    // Reverts the change. A non-zero result means the replay failed and the model is as before:
    // 10 (errors::TemporarilyLocked) when asked for from inside a service the library only waits on
    // (IClipboard.h), which replays nothing.
    virtual int32_t Undo() = 0;
    // Makes the change again. A non-zero result means the replay failed and the model is as before.
    virtual int32_t Redo() = 0;
    // True once what the command changes is gone from the document, taken away by a change the
    // history does not hold (a layout removed with the fields a step added to it): it has nothing
    // left to replay, its Undo and Redo answer 0 and change nothing, and a manager lets it go. A
    // command the host makes itself may leave this as it is.
    virtual bool Gone() { return false; }
};

}  // namespace rw
