#pragma once

#include "dialogs/modRWPropertiesDlg.h"

namespace rw {

// The Subsection tab: the selected subsection's size, growth and pagination, each item filled by
// InitializeProperty (disabled where the section kind lacks the property) and read back by
// AddChangedPropToCollection; the pagination items only where the dialog shows them. The widths
// are read back like the heights, so that an edited width is applied. 1, or 3 with `errorInfo` at
// the first item that fails; the items filled, or the pairs appended, before it stay.
RWStatus InitializeSubsectionTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetAreaChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

}  // namespace rw
