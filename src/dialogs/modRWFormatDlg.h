#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// Formats the current selection with the formatting dialog; `tabMask` 4095 shows every tab, an
// empty `caption` names the undo step with the dialog's own caption. 1 applied as one undo step,
// 2 cancelled, 3 failed with `errorInfo`. Never raises.
RWStatus RWShowFormattingDialog(CRWDocument& document, int32_t tabMask, const std::string& caption,
                                ErrorInfoPtr& errorInfo);

}  // namespace rw
