#pragma once

#include <cstdint>

#include "reportwriting/IUnknown.h"

// What the common utilities read of server objects.

namespace rw {

class IRWServerObjectSeam : public virtual IUnknown {
public:
    virtual int32_t Flags() = 0;
};

// A server prompt; objects that are no prompt do not implement it.
class IRWPromptObjectSeam : public virtual IUnknown {
public:
    virtual bool Inactive() = 0;
};

}  // namespace rw
