#pragma once

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// Edits the text of the one selected HTML field in the HTML editor. 1 applied (one undo record),
// 2 cancelled or unchanged, 3 failed with `errorInfo`: also, without a dialog, when the selection
// is not exactly one HTML field. Never raises.
RWStatus RWShowHTMLEditor(CRWDocument& document, ErrorInfoPtr& errorInfo);

}  // namespace rw
