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
};

}  // namespace rw
