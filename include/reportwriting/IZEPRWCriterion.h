#pragma once

#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

// One way a sort key's object can order rows, as the host shows and picks it.
class IZEPRWCriterion : public virtual IUnknown {
public:
    virtual std::string Caption() = 0;
    // What a sort key takes as its criterion when this one is picked: Empty, a whole number or
    // an attribute form.
    virtual Variant Data() = 0;
    virtual bool Sortable() = 0;
};

}  // namespace rw
