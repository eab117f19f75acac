#pragma once

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocumentSelection;
class IFormatDialog;

// The title bar of the selected grid/graph and panel-stack fields, shown as a second format target
// beside the selection on the alignment, font, border and patterns tabs. Both answer 1 without
// doing anything when no selected field has a title bar, else 1, or 3 with `errorInfo` at the
// first step that fails; neither raises.

// Adds and fills the title-bar target before the tabs are filled.
RWStatus InitializeTitleFormatting(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);
// Applies the title properties the user changed to the selected fields at once, as a step of its
// own; an empty list is applied too.
RWStatus UpdateTitleFormatting(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);

}  // namespace rw
