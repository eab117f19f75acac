#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// A layout's page setup and formatting.
class CRWLayoutProperties : public virtual IUnknown {
public:
    // The layout's name.
    virtual std::string Name() = 0;
};

}  // namespace rw
