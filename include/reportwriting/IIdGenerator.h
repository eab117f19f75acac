#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

class IIdGenerator : public virtual IUnknown {
public:
    // A text never handed out before in this process.
    virtual std::string NewId() = 0;
};

}  // namespace rw
