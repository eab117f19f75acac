#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWSubsection.h"

namespace rw {

// A layout's subsections in drawing order, as the host sees them. Every member raises a ComError when
// it fails, also once the document is gone.
class IZEPRWLayoutSubsections : public virtual IUnknown {
public:
    virtual int32_t Count() = 0;
    // Current() holds the subsections as IZEPRWSubsection.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Null when none of them has that ID.
    virtual std::shared_ptr<IZEPRWSubsection> Item(const std::string& id) = 0;
};

}  // namespace rw
