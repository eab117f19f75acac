#pragma once

#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The fields a selector acts on, in the order of the selector's reference cluster.
class CRWSelectorTargets : public virtual IUnknown {
public:
    // Writes the targets to the selector's control on the server. Status 3 with `errorInfo` on
    // failure; targets already written stay.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // The names of the target fields joined with ", "; "" when there is none.
    virtual std::string Text() = 0;
};

}  // namespace rw
