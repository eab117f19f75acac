#pragma once

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWLayout;

// Edits the hyperlinks of the selected text or image field of `layout` in the hyperlink editor.
// 1 applied as one undo step, 2 cancelled, 3 failed with `errorInfo` (91 while no dialogs are
// installed). Never raises.
RWStatus ShowHyperlinkEditor(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo);

}  // namespace rw
