#pragma once

#include "dialogs/modRWPropertiesDlg.h"

namespace rw {

// The ColorsAndLines tab: the document's background colour and page borders. The fill answers as
// InitializeDocumentRows, the read-back as GetDocumentRowsChangedProps.
RWStatus InitializeColorsAndLinesTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetColorsAndLinesChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

}  // namespace rw
