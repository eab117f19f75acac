/*
 * Fills and reads back the Data, Grid, Flash and Selector tabs of the properties dialog. Most of
 * this is driven by tables that pair a dialog item with a property and are passed to shared
 * procedures for selection tabs. Handled outside the tables are the data source, shown as a
 * position in the dataset list but stored as an ID, the choice lists and flags of the Grid tab,
 * and the enabling of the Flash transitions. The Selector tab takes nearly all its values straight
 * from the selected selector's getters.
 */
#include "dialogs/modRWPropertiesDlgDataTabs.h"

#include <array>
#include <span>
#include <string>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"
#include "dialogs/modRWPropertiesDlgSelectionTabs.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/IRWField.h"
#include "fields/RWFieldType.h"
#include "fields/panels/CRWFieldSelector.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/IPropertiesDialog.h"
#include "reportwriting/IZEPRWDataset.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

namespace {

// The same name as in modRWPropertiesDlg.cpp, so errors from these tabs are reported under the
// dialog's module.
constexpr const char* kModule = "modRWPropertiesDlg";

constexpr int32_t kDataSourceItem = 14;
constexpr int32_t kDataSource = 23;
constexpr int32_t kGridDisplayMode = 50;
constexpr int32_t kGridAreaPercentItem = 27;
constexpr int32_t kTransitionTypeItem = 127;
constexpr int32_t kTransitionDurationItem = 126;

constexpr std::array<SelectionItemRow, 1> kDataTab{{{37, 59}}};

// Filled and read back in this order, after the data source.
constexpr std::array<SelectionItemRow, 7> kGridTabRead{
    {{53, 78}, {28, 50}, {31, 53}, {kGridAreaPercentItem, 48}, {29, 51}, {30, 52}, {32, 54}}};

// Kept apart from the other Flash rows because their enabled state is adjusted after they are
// filled and before the rest follow.
constexpr std::array<SelectionItemRow, 2> kFlashTransitions{
    {{kTransitionTypeItem, 189}, {kTransitionDurationItem, 188}}};
constexpr std::array<SelectionItemRow, 3> kFlashTabFilledLast{{{83, 122}, {148, 212}, {149, 213}}};
// Holds the rows of both fill tables in an order of its own. A row added to either of them must be
// added here too, or its edits are not read back.
constexpr std::array<SelectionItemRow, 5> kFlashTabRead{{{148, 212}, {83, 122}, {149, 213}, {127, 189}, {126, 188}}};

// One item of the Selector tab, read from the selector's getter or (no getter) from the selection.
struct SelectorRow {
    int32_t itemId;
    int32_t propertyId;
    Variant (*value)(CRWFieldSelector&) = nullptr;
};

// Wraps a getter, given as a template argument, in a plain function, so getters with different
// return types fit one column of the table.
template <auto Getter>
Variant SelectorValue(CRWFieldSelector& selector) {
    return Variant((selector.*Getter)());
}

using S = CRWFieldSelector;

// Filled and read back in this order.
// clang-format off
constexpr std::array<SelectorRow, 11> kSelectorTab{{
    {86, 124, &SelectorValue<&S::SelectorActionType>},
    {97, 134, &SelectorValue<&S::SelectorSourceID>},
    {98, 135, &SelectorValue<&S::SelectorTargetIDs>},
    {96, 133, &SelectorValue<&S::SelectorShowOptionAll>},
    {87, 125, &SelectorValue<&S::SelectorAliasForAll>},
    {89, 126, &SelectorValue<&S::SelectorDHTMLStyle>},
    {90, 127, &SelectorValue<&S::SelectorFlashStyle>},
    {94, 131, &SelectorValue<&S::SelectorMultiselect>},
    {95, 132, &SelectorValue<&S::SelectorOrientation>},
    {91, 128},
    {99, 136, &SelectorValue<&S::SelectorUseDesiredElement>},
}};
// clang-format on

constexpr auto kSelectorTabRead = [] {
    // Derived from kSelectorTab at compile time, so a row added there is both filled and read
    // back. The getters are dropped, as reading back needs only the item and the property.
    std::array<SelectionItemRow, kSelectorTab.size()> rows{};
    for (std::size_t at = 0; at < rows.size(); ++at) rows[at] = {kSelectorTab[at].itemId, kSelectorTab[at].propertyId};
    return rows;
}();

constexpr std::array<ChoiceEntry, 3> kGridDisplayModes{{{1426, 0}, {1427, 1}, {1428, 2}}};
// The second number is not the row's place in the list: the first row carries 2 and the third 0.
// Reordering the rows therefore leaves each pairing intact, but the numbers cannot be replaced by
// a running index.
constexpr std::array<ChoiceEntry, 4> kGridPositions{{{1429, 2}, {1430, 3}, {1431, 0}, {1432, 1}}};
constexpr std::array<ChoiceEntry, 2> kGridOverflows{{{3818, 0}, {3819, 1}}};

CRWDatasets& DatasetsOf(PropertiesDialogShow& show) { return *RWRequire(show.document->Datasets(), "datasets"); }

// Lists every dataset by its report's name and answers the position of the first whose ID is
// exactly `sourceId`, 0 for none.
int32_t ListDatasets(PropertiesDialogShow& show, const std::string& sourceId) {
    CRWDatasets& datasets = DatasetsOf(show);
    IPropertiesDialogList& list = *show.dialog->DatasetsList();
    int32_t found = 0;
    const int32_t count = datasets.Count();
    // Positions start at 1, which leaves 0 free to mean that no dataset matched.
    for (int32_t position = 1; position <= count; ++position) {
        const auto dataset = datasets.ItemByIndex(position)->Face();
        // The entry carries the dataset's position, which GetDataSourceChange later passes to
        // ItemByIndex. The datasets must keep their order while the dialog is open.
        list.Add(RWRequire(dataset->Object(), "report of the dataset")->Name(), position);
        // Testing found first keeps the earliest match; the loop still runs on, because the
        // remaining datasets have to be listed too.
        if (found == 0 && dataset->ID() == sourceId) found = position;
    }
    return found;
}

RWStatus InitializeDataSource(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    CRWLayoutSelection& selection = LayoutSelectionOf(show);
    const auto single = selection.SelectedField();
    // Only ever set to true here; in other cases the dialog keeps its own setting.
    if (single && single->FieldType() == RWFieldType::GridGraph) show.dialog->SetSingleGridGraph(true);

    Variant common;
    const bool shown = selection.CanShowProperty2(kDataSource, kSomeFieldRule, common);
    const std::string sourceId = shown && !common.IsEmpty() ? common.ToString() : std::string();
    // The list is filled even when there is no common source, so the user can still choose one.
    const int32_t position = ListDatasets(show, sourceId);
    auto& item = *show.dialog->Item(kDataSourceItem);
    // Position 0 covers three cases: no selected field has the property, the fields use different
    // sources, or no dataset has the shared ID.
    if (position == 0) return InitializeItem(item, propertiesitemstate::NoCommonValue, Variant::Missing(), errorInfo);
    return InitializeItem(item, propertiesitemstate::Value, Variant(position), errorInfo);
}

// The lists, flags and range each go with their item, in the order the dialog expects them.
RWStatus InitializeGridLayout(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    IPropertiesDialog& dialog = *show.dialog;
    CRWLayoutSelection& selection = LayoutSelectionOf(show);
    const auto shown = [&](const SelectionItemRow& row) {
        return selection.CanShowProperty(row.propertyId, kSomeFieldRule);
    };
    const auto fill = [&](const SelectionItemRow& row) {
        return InitializeSelectionRow(show, propertiestab::Grid, row, errorInfo) != RWStatus::Failed;
    };
    // Names the rows by their place in kGridTabRead. Reordering that table would attach the flags,
    // lists and range below to the wrong items, and a change in its length no longer compiles.
    const auto& [linked, displayMode, position, areaPercent, exportOverflow, overflow, prefetch] = kGridTabRead;

    if (!fill(linked)) return RWStatus::Failed;
    // This list goes in before its item is filled, while the position and overflow lists follow
    // theirs.
    AddChoices(*dialog.GridDisplayModeList(), kGridDisplayModes);
    if (!fill(displayMode)) return RWStatus::Failed;
    dialog.SetShowGridPosition(shown(position));
    if (!fill(position)) return RWStatus::Failed;
    AddChoices(*dialog.GridPositionList(), kGridPositions);
    dialog.SetShowGridAreaPercent(shown(areaPercent));
    dialog.SetRange(propertiestab::Grid, areaPercent.itemId, 2, 0.0, 100.0, 1.0);
    if (!fill(areaPercent) || !fill(exportOverflow)) return RWStatus::Failed;
    dialog.SetShowGridOverflow(shown(overflow));
    if (!fill(overflow)) return RWStatus::Failed;
    AddChoices(*dialog.GridOverflowList(), kGridOverflows);
    return fill(prefetch) ? RWStatus::Done : RWStatus::Failed;
}

RWStatus GetDataSourceChange(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    auto& item = *show.dialog->Item(kDataSourceItem);
    if (item.State() != propertiesitemstate::Value || !ItemValueDiffers(item)) return RWStatus::Done;
    // A position outside the datasets raises here, before the pair is appended.
    const auto dataset = DatasetsOf(show).ItemByIndex(item.Value().ToLong());
    RWStatus status = RWStatus::Failed;
    // Stores the ID rather than the position. If the fill chose dataset 2 and the user picks the
    // third entry, the item goes from 2 to 3 and the ID of dataset 3 is added for property 23.
    values.Add(kDataSource, Variant(dataset->ID()), errorInfo, status);
    return status;
}

}  // namespace

RWStatus InitializeDataTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeSelectionTab(show, "InitializeDataTab", propertiestab::Data, kDataTab, errorInfo);
}

RWStatus GetDataChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetSelectionTabChangedProps(show, "GetDataChangedProps", kDataTab, values, errorInfo);
}

RWStatus InitializeGridTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeGridTab", errorInfo, [&] {
        if (InitializeDataSource(show, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        return InitializeGridLayout(show, errorInfo);
    });
}

RWStatus GetGridChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "GetGridChangedProps", errorInfo, [&] {
        // The data source pair enters the list ahead of the other grid pairs, matching the order
        // of the fill.
        if (GetDataSourceChange(show, values, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        return GetSelectionRowsChangedProps(show, kGridTabRead, values, errorInfo);
    });
}

RWStatus InitializeFlashTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeFlashTab", errorInfo, [&] {
        if (InitializeSelectionRows(show, propertiestab::Flash, kFlashTransitions, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        // The transitions belong to the grid/graph's display, so a grid/graph keeps them editable.
        auto& type = *show.dialog->Item(kTransitionTypeItem);
        // This can only widen what the fill decided: an item already enabled stays so, and a
        // disabled one is enabled when the selection can show property 50.
        type.SetEnabled(type.Enabled() || LayoutSelectionOf(show).CanShowProperty(kGridDisplayMode, kSomeFieldRule));
        // The duration follows the type and overrides the state its own row was given, so the two
        // are enabled or disabled together.
        show.dialog->Item(kTransitionDurationItem)->SetEnabled(type.Enabled());
        return InitializeSelectionRows(show, propertiestab::Flash, kFlashTabFilledLast, errorInfo);
    });
}

RWStatus GetFlashChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetSelectionTabChangedProps(show, "GetFlashChangedProps", kFlashTabRead, values, errorInfo);
}

RWStatus InitializeSelectorTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeSelectorTab", errorInfo, [&] {
        // The getters need one selected selector field; without it the fill fails here, before any
        // item is touched.
        auto& selector =
            *RWRequire(QueryInterface<CRWFieldSelector>(LayoutSelectionOf(show).SelectedField()), "selected selector");
        for (const auto& row : kSelectorTab) {
            // A row with a getter always starts in the Value state and its enabled state is not
            // touched. Item 91 has none and goes through InitializeProperty, which may disable it
            // or leave it without a common value.
            const RWStatus status =
                row.value ? InitializeItem(*show.dialog->Item(row.itemId), propertiesitemstate::Value,
                                           row.value(selector), errorInfo)
                          : InitializeProperty(show, row.propertyId, row.itemId, errorInfo, false);
            if (status == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

RWStatus GetSelectorChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetSelectionTabChangedProps(show, "GetSelectorChangedProps", kSelectorTabRead, values, errorInfo);
}

}  // namespace rw
