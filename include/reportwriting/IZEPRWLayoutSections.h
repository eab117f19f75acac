#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWSection.h"

namespace rw {

// A layout's sections in drawing order, as the host sees them. Every member raises a ComError when
// it fails, also once the document is gone.
class IZEPRWLayoutSections : public virtual IUnknown {
public:
    virtual int32_t Count() = 0;
    // Current() holds the sections as IZEPRWSection.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Null when none of them has that ID.
    virtual std::shared_ptr<IZEPRWSection> Item(const std::string& id) = 0;
};

}  // namespace rw
