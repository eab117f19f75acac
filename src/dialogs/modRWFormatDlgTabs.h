#pragma once

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocumentSelection;
class CRWPropValues;
class IFormatDialog;

// The tabs of the formatting dialog. An initializer fills its tab's items on target 1 from the
// selection; a reader appends the pairs of the items the user changed, in the tab's own order (the
// order in which they are applied). Each answers 1, or 3 with `errorInfo` at the first item that
// fails, leaving the items before it filled or read; none raises.

RWStatus InitializeNumberTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);
RWStatus InitializeAlignmentTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);
RWStatus InitializeFontTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);
RWStatus InitializeBorderTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);
// Patterns and Line also fail (3, no error information) when the selection cannot list the
// supported values, as with the document selected.
RWStatus InitializePatternsTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);
RWStatus InitializeLineTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);
// The rounded-corner items are left out beside a panel stack and a rounded shape together; beside a
// rounded shape alone only the switch itself is. Fails (3) when the selected fields cannot be walked.
RWStatus InitializeEffectsTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo);

// The number category read back in the default state ends the Number tab: its details are not read.
RWStatus GetNumberChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo);
// The padding items are read only while the first of them is enabled.
RWStatus GetAlignmentChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus GetFontChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus GetBorderChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus GetPatternsChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus GetLineChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo);
// Reads the rounded-corner items too when they were disabled: they read back as they started.
RWStatus GetEffectsChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo);

}  // namespace rw
