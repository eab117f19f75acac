#pragma once

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// The template view-filter dialog.
class frmRWTemplateFilter {
public:
    virtual ~frmRWTemplateFilter() = default;
    // Shows the dialog modally and applies its changes: status 1 applied, 2 cancelled, 3 with
    // `errorInfo` when it fails. `flag` is the host's, passed on unread.
    virtual void LoadForm(CRWDocument& document, bool flag, ErrorInfoPtr& errorInfo,
                          RWStatus& status) = 0;
};

}  // namespace rw
