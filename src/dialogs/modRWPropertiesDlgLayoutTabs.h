#pragma once

#include <memory>
#include <string>

#include "dialogs/modRWPropertiesDlg.h"

namespace rw {

// The tabs of the current layout's page setup and sections: Page, Margins, Sections, and Layout
// when the document has more than one layout. Each fill gives its items the layout's values with
// state 1 (the tab colour state 0 when the layout has none), sizes in the ruler unit unrounded,
// and leaves the items' Enabled alone; 1, or 3 with `errorInfo` at the first item that refuses
// (the items before it stay filled). Each read-back appends the changed pairs in the tab's order,
// sizes back in inches; 1, or 3 with `errorInfo` at the first pair that fails, the pairs before it
// kept. Every one fails with 3 when the document has no current layout.
RWStatus InitializePageTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetPageChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);
RWStatus InitializeMarginsTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetMarginsChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);
// The tab colour's item holds no value when the layout shows no tab colour; emptying it removes
// the colour, choosing one sets it (which the layout takes as showing it).
RWStatus InitializeLayoutTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetLayoutChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

// Lists the current layout's sections in drawing order with their visibility (-1 shown, 0
// hidden; the page header and footer those of the layout's own), behind an unchanged marker item.
// 1, or 3 with `errorInfo` when the marker refuses or the sections cannot be walked.
RWStatus InitializeSectionsTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
// Sets every section's visibility from the list entry at its position; a section whose
// visibility stays returns at once, unrecorded. 3 with `errorInfo` when the list holds fewer
// entries than the layout has sections: the sections before the missing entry keep their new
// visibility.
RWStatus UpdateSections(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);

// Fills the page setup tabs in their order through `addTab`. 1, or 3 at the first tab that fails,
// the tabs added so far kept.
RWStatus InitializePageSetupTabs(PropertiesDialogShow& show, const AddPropertiesTab& addTab);
// Whether the user changed the section list (its marker item).
bool SectionsChanged(PropertiesDialogShow& show);
// Applies the read-back pairs to the current layout as its own undo step under `caption` (also
// when there are none), then the section visibilities when the user changed them. 1, or 3 with
// `errorInfo` at the first step that fails, what was applied before it kept.
RWStatus ApplyPageSetupChanges(PropertiesDialogShow& show, const std::shared_ptr<CRWPropValues>& values,
                               const std::string& caption, ErrorInfoPtr& errorInfo);

}  // namespace rw
