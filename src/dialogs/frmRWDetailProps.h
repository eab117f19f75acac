#pragma once

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The detail properties dialog: the body's two flags.
class frmRWDetailProps {
public:
    virtual ~frmRWDetailProps() = default;
    // Shows the dialog modally with the flags: status 1 when the user confirms (the choices then
    // written back into the flags), 2 when the user cancels, 3 with `errorInfo` when it fails.
    virtual void LoadForm(bool& renderChildrenHorizontally, bool& repeatDetailHeader, ErrorInfoPtr& errorInfo,
                          RWStatus& status) = 0;
};

}  // namespace rw
