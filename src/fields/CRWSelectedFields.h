#pragma once

#include <cstdint>
#include <memory>

#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/RWFieldType.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The IDs of the fields selected in one layout, in the order they were selected.
class CRWSelectedFields : public virtual IUnknown {
public:
    virtual int32_t Count() = 0;
    // The kind all selected fields share; 0 when there are none or their kinds differ.
    virtual int32_t FieldTypes() = 0;
    // Status 3 with `errorInfo` filled when the iterator cannot be made.
    virtual void GetIterator(std::shared_ptr<CRWSelectedFieldsIterator>& iterator,
                             ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

}  // namespace rw
