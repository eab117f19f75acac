#pragma once

#include "reportwriting/IUnknown.h"

namespace rw {

// The one iterator type every collection hands out: positioned before the first item, MoveNext
// steps onto the next one.
//
// The walks of a strip's or panel's fields (IZEPRWFields), of a container (IZEPRWFieldContainer)
// and of the selected fields (IZEPRWSelectedFields) hand out each field kept as a record (a text,
// line, shape, image, HTML or grid/graph field) as the one object the walk has for that kind: once
// Current hands out the next field of the kind, the object handed out before, and what its
// Special answers, describe that next field, so a host that kept it would read and edit another
// field. To come back to a field, keep its ID and take the field again from its fields' Item or
// the document's FindObject, whose objects stay with their field; the ID is good while that loaded
// document is open, not after a reopen (IZEPRWObject::ID). A field collection's walk
// (IZEPRWFieldsCollection) and a selector's targets hand out an object of its own per field, which
// stays with it. Panels, panel stacks and selectors, and the items of every other walk, are
// lasting objects wherever they come from.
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
