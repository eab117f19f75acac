#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// The document as the host holds it. Holding this interface keeps the document alive.
class IZEPRWDocument : public virtual IUnknown {
public:
    virtual std::string ID() = 0;
    // Tears the document down; never raises, and may be called more than once.
    virtual void Terminate() = 0;
};

}  // namespace rw
