#pragma once

#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/IZEPRWPropValues.h"

namespace rw {

class IZEPRWFactory : public virtual IUnknown {
public:
    // A new, constructed document; always returned, also when construction stopped part-way.
    virtual std::shared_ptr<IZEPRWDocument> NewZEPRWDocument() = 0;
    // A new, empty property-value list.
    virtual std::shared_ptr<IZEPRWPropValues> NewZEPRWPropValues() = 0;
};

}  // namespace rw
