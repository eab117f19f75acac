#pragma once

#include <memory>
#include <string>

#include "fields/IRWField.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The fields one container holds directly (the fields of a subsection or panel, or the panels of a
// panel stack).
class IRWFields : public virtual IUnknown {
public:
    // The field under `id`, a new handle for a field kept as a record. Raises an error for an ID
    // that is not one of these fields.
    virtual std::shared_ptr<IRWField> ItemByID(const std::string& id) = 0;
    // A new iterator over the fields, back to front. Raises the failure rather than answering
    // status 3 when the iterator cannot be made.
    virtual RWStatus GetIterator(std::shared_ptr<IZEPIterator>& iterator,
                                 ErrorInfoPtr& errorInfo) = 0;
};

}  // namespace rw
