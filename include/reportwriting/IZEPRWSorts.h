#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWSort.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// An ordered list of sort keys (the detail sorts of a layout).
class IZEPRWSorts : public virtual IUnknown {
public:
    // Appends a sort key and validates it; null when it cannot be made.
    virtual std::shared_ptr<IZEPRWSort> Add(const std::shared_ptr<IServerObject>& object,
                                            const Variant& criterion, bool ascending,
                                            int32_t parentPosition) = 0;
    virtual int32_t Count() = 0;
    // A cursor over the sort keys (IZEPRWSort) in list order.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // The sort key at a 1-based position; null outside 1..Count.
    virtual std::shared_ptr<IZEPRWSort> Item(int32_t index) = 0;
};

}  // namespace rw
