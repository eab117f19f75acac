#pragma once

#include <cstdint>

#include "reportwriting/IUnknown.h"

namespace rw {

// An ordered list of (property id, value) pairs exchanged between the host and the library.
class IZEPRWPropValues : public virtual IUnknown {
public:
    virtual int32_t Count() = 0;
};

}  // namespace rw
