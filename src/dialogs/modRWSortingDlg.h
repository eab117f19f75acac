#pragma once

#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWLayout;

// Edits the sorting of `layout` in the sorting dialog; an empty `caption` names the undo step
// with the dialog's own caption. 1 applied as one undo step, 2 cancelled, 3 failed with
// `errorInfo` (91 while no dialogs are installed). Never raises.
RWStatus RWShowSortingDialog(CRWDocument& document, CRWLayout& layout, const std::string& caption,
                             ErrorInfoPtr& errorInfo);

}  // namespace rw
