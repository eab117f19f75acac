#pragma once

#include "hyperlinks/RWHyperlinkProperties.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// The hyperlink editor.
class frmRWHyperlinkEditor {
public:
    virtual ~frmRWHyperlinkEditor() = default;
    // Runs the editor modally on `properties`: status 1 when the user confirms (the record then
    // holds the edited values), 2 when the user cancels, 3 with `errorInfo` when it fails.
    virtual void LoadForm(CRWDocument& document, RWHyperlinkProperties& properties, ErrorInfoPtr& errorInfo,
                          RWStatus& status) = 0;
};

}  // namespace rw
