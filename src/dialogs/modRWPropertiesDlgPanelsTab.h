#pragma once

#include "dialogs/modRWPropertiesDlg.h"

namespace rw {

// The Panels tab: the selected panel stack's panels as one editable list text in item 71,
// "<PANELS>" with one "<PANEL ID=… ISCURRENT=… NAME=…/>" per panel in stack order, or the empty
// text for a stack without panels.

// Fills item 71 with the list (state 1). 3 with `errorInfo`, the item untouched, when the selection
// is not exactly one panel stack or the item refuses.
RWStatus InitializePanelsTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);

// Brings the selected stack in line with item 71's list: an entry without ID inserts a panel at its
// place, a known ID moves its panel there, each panel takes its entry's name, a true "ISCURRENT"
// makes it current, and the panels no entry names are removed from the last; the panel current
// after the entries is current again after the removals. Each step records its own undo entries
// and notifications. The whole list is checked first: 3 with `errorInfo` naming
// the entry, the stack, its current panel and the undo history untouched, for text that is not
// XML (the empty text too), an entry missing "ID", "ISCURRENT" or "NAME", an "ISCURRENT" that is no
// Boolean, or an ID that is no panel of this stack or stands twice. A model step that fails
// afterwards answers 3 too; the steps before it stay done.
RWStatus UpdatePanels(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
// Raises 10 when the dialog was shown from inside another call of the host's (a handler's) that
// works in the stack's layout: the list moves and drops panels, which that call may hold.
void RefusePanelListUnderACall(PropertiesDialogShow& show);
// Whether the user changed the panel list.
bool PanelsChanged(PropertiesDialogShow& show);

}  // namespace rw
