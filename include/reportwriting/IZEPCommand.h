#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// A logged change as a command the host can run.
class IZEPCommand : public virtual IUnknown {
public:
    virtual std::string Caption() = 0;
    // Performs the inverse of the logged change. A replay that fails is reported to the error
    // reporter, never raised, and leaves the model as the replay left it.
    virtual void Execute() = 0;
};

}  // namespace rw
