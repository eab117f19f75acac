#pragma once

#include <string>

#include "core/IRWObject.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The subsections of one section, in order.
class CRWSubsections : public virtual IRWObject {
public:
    // Removes the subsection `id`, on the server first. Status 3 with `errorInfo` on failure.
    virtual void Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

}  // namespace rw
