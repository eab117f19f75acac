#pragma once

#include "reportwriting/IUnknown.h"

namespace rw {

// The one iterator type every collection hands out: positioned before the first item, MoveNext
// steps onto the next one.
class IZEPIterator : public virtual IUnknown {
public:
    // The item the iterator stands on; null before the first MoveNext. What it gives once
    // MoveNext has answered false is each iterator's own (null, or the last item).
    virtual UnknownPtr Current() = 0;
    // True when the iterator now stands on an item; false past the last one.
    virtual bool MoveNext() = 0;
    // Back before the first item.
    virtual void Reset() = 0;
};

}  // namespace rw
