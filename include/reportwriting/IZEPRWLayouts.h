#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"

namespace rw {

// The layouts of a document, in layout order, as the host sees them. None of these members
// raises: once the document is gone they answer 0 or null. The layouts are answered as the model
// objects until their host faces arrive; the host asks them for the interface it needs.
class IZEPRWLayouts : public virtual IUnknown {
public:
    virtual int32_t Count() = 0;
    // Current() holds the layouts.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Null when no layout has that ID.
    virtual UnknownPtr Item(const std::string& id) = 0;
};

}  // namespace rw
