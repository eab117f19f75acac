#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// What the properties dialog shows.
enum class RWPropertiesDialogMode : int32_t { Document = 0, PageSetup = 1, Sections = 2, Selection = 3, Selector = 4 };

// Shows the properties of the document, the current selection, or the current layout's page setup,
// sections or selector; an empty `caption` names the undo step with the dialog's own caption.
// 1 applied as one undo step, 2 cancelled, 3 failed with `errorInfo`. Never raises.
RWStatus RWShowPropertiesDialog(CRWDocument& document, const std::string& caption,
                                RWPropertiesDialogMode mode, ErrorInfoPtr& errorInfo);

}  // namespace rw
