#pragma once

#include "dialogs/modRWPropertiesDlg.h"

namespace rw {

// The ColorsAndLines tab: the document's background colour and page borders. The fill answers as
// InitializeDocumentRows, the read-back as GetDocumentRowsChangedProps.
RWStatus InitializeColorsAndLinesTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetColorsAndLinesChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

// The General, Field, Line and Picture tabs: what the current layout's selection holds, each item
// filled by InitializeProperty and read back by AddChangedPropToCollection. 1, or 3 with
// `errorInfo` at the first item (or selection query) that fails; the items filled, or the pairs
// appended, before it stay. The General tab fails at once while the layout itself is selected.
RWStatus InitializeGeneralTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetGeneralChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus InitializeFieldTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetFieldChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus InitializeLineTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetLineChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus InitializePictureTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetPictureChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

}  // namespace rw
