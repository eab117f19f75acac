#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/Variant.h"

namespace rw {

// An ordered list of (property id, value) pairs: how the host hands property changes to the
// library. Only lists made by the library's factory are accepted by ChangeProperties members.
class IZEPRWPropValues : public virtual IUnknown {
public:
    // Appends a pair, keeping any earlier pair of the same id. Raises an RWError when the pair
    // could not be added.
    virtual void Add(int32_t prop, const Variant& value) = 0;
    virtual int32_t Count() = 0;
    // A cursor over the pairs present now; its Current() holds an IZEPRWPropValue. Pairs added
    // later are not visited by it. Raises an RWError when the cursor could not be made.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
};

}  // namespace rw
