#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWCriterion.h"

namespace rw {

// The criteria a sort key offers, as they stood when the list was made.
class IZEPRWCriteria : public virtual IUnknown {
public:
    virtual int32_t Count() = 0;
    // A cursor over the criteria (IZEPRWCriterion). Raises a ComError when it cannot be made.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // The criterion at a 1-based position; null, the failure reported, outside 1..Count.
    virtual std::shared_ptr<IZEPRWCriterion> Item(int32_t index) = 0;
};

}  // namespace rw
