#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWDocumentSelection;
class CRWPropValues;
class IFormatDialog;
class IFormatDialogTarget;
class IRWFieldSelector;

// Formats the current selection with the formatting dialog; `tabMask` 4095 shows every tab, an
// empty `caption` names the undo step with the dialog's own caption. 1 applied as one undo step,
// 2 cancelled, 3 failed with `errorInfo`. Never raises.
RWStatus RWShowFormattingDialog(CRWDocument& document, int32_t tabMask, const std::string& caption,
                                ErrorInfoPtr& errorInfo);

// ---- The tabs ----

// Removes from `tabMask` the tabs the selection cannot show (disabling their tab items) and fills
// the others; bits other than the seven tabs stay. 1, or 3 with `errorInfo` at the first tab that
// fails, the later tabs left unfilled.
RWStatus InitializeTabs(CRWDocumentSelection& selection, IFormatDialog& dialog, int32_t& tabMask,
                        ErrorInfoPtr& errorInfo);
// Appends the changed pairs of the tabs in `tabMask` whose read-back item is enabled, tab by tab.
// 1, or 3 with `errorInfo` at the first tab that fails; the pairs before it stay in `values`.
RWStatus GetChangedProps(IFormatDialog& dialog, CRWPropValues& values, int32_t tabMask, ErrorInfoPtr& errorInfo);
// Whether exactly one field, a selector, is selected; it is handed to `selector` then, which is
// left as it was otherwise. A failure is reported and answers false.
bool IsSingleSelectorSelected(CRWDocumentSelection& selection, std::shared_ptr<IRWFieldSelector>& selector);

// ---- One item ----
// Both answer 1, or 3 with `errorInfo` on a failure (reported); neither raises. The alignment and
// text-direction items (10, 11, 13) convert between model and dialog values on every target.

// Fills item `itemId` of `target` with what the selected objects having `propertyId` share:
// disabled when none has it, mixed when they disagree, else the default (`useDefault`) or the
// value.
RWStatus InitializeFormatProperty(CRWDocumentSelection& selection, int32_t propertyId, IFormatDialogTarget& target,
                                  int32_t itemId, ErrorInfoPtr& errorInfo, bool defaultAllowed, bool useDefault);

// Appends (`propertyId`, value) to `values` when the user changed the item: a value other than the
// one it started with (a value that has no model form goes in as no value), or the default (-1 as a
// 16-bit integer). `defaultSeen` becomes true whenever the item ends in the default state. A mixed
// item adds nothing; Enabled is not consulted.
RWStatus AddChangedPropToCollection(IFormatDialogTarget& target, int32_t itemId, int32_t propertyId,
                                    CRWPropValues& values, ErrorInfoPtr& errorInfo, bool& defaultSeen);

}  // namespace rw
