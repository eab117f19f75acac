#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// A subsection, panel or panel stack: what holds fields.
class IRWFieldContainer : public virtual IUnknown {
public:
    // The key of the node that holds the container's fields in the server definition; a panel
    // stack answers empty.
    virtual std::string COMFieldGroupKey() = 0;
    // The key of the container's own node; a panel stack answers empty.
    virtual std::string COMKey() = 0;
};

}  // namespace rw
