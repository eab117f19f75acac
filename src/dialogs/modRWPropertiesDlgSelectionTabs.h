#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "dialogs/modRWPropertiesDlg.h"

namespace rw {

class CRWDocumentSelection;
class CRWLayoutSelection;
class IPropertiesDialogList;

// Offers the tabs of what the current layout's selection holds, in fill order, each after the
// dialog flags it reads are set: Subsection for a subsection; Data, Field and Flash for fields;
// General always; then Grid, Line, Panels, Picture and Selector by what the fields support. 1, or
// 3 at the first tab that fails (the layout itself selected fails at General). Raises 91 while no
// layout is current.
RWStatus InitializeSelectionTabs(PropertiesDialogShow& show, const AddPropertiesTab& addTab, ErrorInfoPtr& errorInfo);
// Names what is selected in the dialog's title: the kind of the one selected field, several
// fields, or a subsection; nothing else gets a title. Raises 91 while no layout is current.
void SetSelectionObjectTitle(PropertiesDialogShow& show);
// Applies the list to what the current layout's selection holds, also when it is empty. Its
// status: 3 with the error information when nothing (or the layout) is selected.
RWStatus ApplySelectionChanges(PropertiesDialogShow& show, const std::shared_ptr<CRWPropValues>& values,
                               const std::string& caption, ErrorInfoPtr& errorInfo);

// ---- The items of the selection tabs ----

// The document's selection, and the current layout's; the latter raises 91 while no layout is
// current.
CRWDocumentSelection& DocumentSelectionOf(PropertiesDialogShow& show);
CRWLayoutSelection& LayoutSelectionOf(PropertiesDialogShow& show);

// CanShowProperty's rules: every selected field supports the property, or one does.
inline constexpr int32_t kEveryFieldRule = 0;
inline constexpr int32_t kSomeFieldRule = 1;

// A numeric range's maximum taken from the document's largest extent.
inline constexpr double kDocumentExtent = -1.0;

// One item filled from the selection: its property, whether it shows a size in the ruler unit, the
// range's maximum in inches (0 for no range; 4 decimals from 0) with its increment, and the dialog
// flag (or selection rule) that must hold for the item to be filled and read back (null: always).
struct SelectionItemRow {
    int32_t itemId;
    int32_t propertyId;
    bool convert = false;
    double maximum = 0.0;
    double increment = 0.0;
    bool (*shown)(PropertiesDialogShow&) = nullptr;
};

// Whether the row's gate lets it through.
bool RowShown(PropertiesDialogShow& show, const SelectionItemRow& row);
// Sets the row's range on tab `tab` when it has one, then fills the item. InitializeProperty's
// status; a row its gate keeps out does nothing, 1.
RWStatus InitializeSelectionRow(PropertiesDialogShow& show, int32_t tab, const SelectionItemRow& row,
                                ErrorInfoPtr& errorInfo);
// The rows in order; 1, or 3 at the first that fails, the items before it filled.
RWStatus InitializeSelectionRows(PropertiesDialogShow& show, int32_t tab, std::span<const SelectionItemRow> rows,
                                 ErrorInfoPtr& errorInfo);
// Appends the changed pairs of the rows the gates let through, in order; 1, or 3 at the first that
// fails, the pairs before it kept.
RWStatus GetSelectionRowsChangedProps(PropertiesDialogShow& show, std::span<const SelectionItemRow> rows,
                                      CRWPropValues& values, ErrorInfoPtr& errorInfo);
// A tab that is nothing but its rows, filled and read back as one traced procedure each, named
// `procedure`; they answer as the two above.
RWStatus InitializeSelectionTab(PropertiesDialogShow& show, const char* procedure, int32_t tab,
                                std::span<const SelectionItemRow> rows, ErrorInfoPtr& errorInfo);
RWStatus GetSelectionTabChangedProps(PropertiesDialogShow& show, const char* procedure,
                                     std::span<const SelectionItemRow> rows, CRWPropValues& values,
                                     ErrorInfoPtr& errorInfo);

// One choice of a list: its text's message resource and its value.
struct ChoiceEntry {
    int32_t resource;
    int32_t value;
};
// Adds the entries in order, each with its text fetched now.
void AddChoices(IPropertiesDialogList& list, std::span<const ChoiceEntry> entries);

}  // namespace rw
