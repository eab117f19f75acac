#pragma once

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

// A forward cursor over a collection, as the host walks it: MoveNext before the first Current.
class IZEPIterator : public virtual IUnknown {
public:
    virtual Variant Current() = 0;
    virtual bool MoveNext() = 0;
    virtual void Reset() = 0;
};

}  // namespace rw
