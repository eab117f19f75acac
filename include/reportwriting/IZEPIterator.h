#pragma once

#include "reportwriting/IUnknown.h"

namespace rw {

// The one iterator type every collection hands out: positioned before the first item, MoveNext
// steps onto the next one.
//
// A walk over fields hands out each field kept as a record (a text, line, shape, image, HTML or
// grid/graph field) as the one object the walk has for that kind: once Current hands out the next
// field of the kind, the object handed out before, and what its Special answers, describe that
// next field, so a host that kept it would read and edit another field. To come back to a field,
// keep its ID and take the field again from its fields' Item or the document's FindObject, whose
// objects stay with their field. Panels, panel stacks and selectors, and the items of every other
// walk, are lasting objects wherever they come from.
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
