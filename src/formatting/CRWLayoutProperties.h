#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// A layout's page setup and formatting.
class CRWLayoutProperties : public virtual IUnknown {
public:
    // The layout's name.
    virtual std::string Name() = 0;
    // The width a page gives the layout's content, in inches.
    virtual double PrintableWidth() = 0;
};

}  // namespace rw
