#pragma once

#include "dialogs/modRWPropertiesDlg.h"

namespace rw {

// The Data, Grid, Flash and Selector tabs: what the selected grid/graphs and the one selected
// selector show. They only read the model and the dialog; a change reaches the model through the
// collected pairs.
//
// Every fill answers 1, or 3 with `errorInfo` at the first item that fails (the items filled
// before stay); every read-back answers 1, or 3 with `errorInfo` at the first pair that fails (the
// pairs appended before stay in `values`).

// Item 37, HideDuplicates, from the selection.
RWStatus InitializeDataTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetDataChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

// The grid/graphs' data source as a position among the document's datasets (no value when the
// selected grid/graphs have none in common or a source that is no dataset), then their link and
// grid layout from the selection. Fails when a dataset has lost its report.
RWStatus InitializeGridTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
// A data source moved to another position appends the ID of that dataset, once for the whole
// selection; a position outside the datasets fails before any pair is appended.
RWStatus GetGridChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

// Transitions, secondary data providers and widget from the selection; the transitions stay
// editable whenever a grid/graph is selected.
RWStatus InitializeFlashTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetFlashChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

// The one selected selector's settings, its targets as their IDs joined by ","; fails when the
// selection is not one selector.
RWStatus InitializeSelectorTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo);
RWStatus GetSelectorChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo);

}  // namespace rw
