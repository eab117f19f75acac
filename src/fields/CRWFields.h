#pragma once

#include <cstdint>
#include <memory>

#include "core/IRWObject.h"
#include "fields/CRWFieldsIterator.h"
#include "fields/IRWFields.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The fields of a subsection or panel.
class CRWFields : public virtual IRWFields, public virtual IRWObject {
public:
    using IRWFields::GetIterator;
    // A new iterator over the fields held directly by the container, in z-order: `direction` 0
    // from the back to the front, 1 the other way. Status 3 with `errorInfo` when it cannot be
    // made.
    virtual void GetIterator(int32_t direction, std::shared_ptr<CRWFieldsIterator>& iterator,
                             ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

}  // namespace rw
