#pragma once

#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/IZEPRWPropValues.h"

namespace rw {

// Where a host gets documents and property-value lists. A factory, and every document or list it
// makes, is used from the thread that made it: a call from another thread is refused with
// errors::WrongThread, and one from inside a service the library only waits on with 10, as every
// member of the document is (IZEPRWDocument.h, "One door"). A host that works on several threads
// makes a factory on each.
class IZEPRWFactory : public virtual IUnknown {
public:
    // A new, constructed document; always returned, also when construction stopped part-way.
    virtual std::shared_ptr<IZEPRWDocument> NewZEPRWDocument() = 0;
    // A new, empty property-value list.
    virtual std::shared_ptr<IZEPRWPropValues> NewZEPRWPropValues() = 0;
};

}  // namespace rw
