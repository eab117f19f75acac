/*
 * Checks the grid, flash, data and selector tabs of the properties dialog, from filling them to
 * applying what was chosen. One group of tests calls a tab's initialise function and then its
 * read-back function on a dialog of its own, comparing the resulting pairs of property ID and
 * value. The other shows the whole dialog through a script and checks the fields, the error number
 * and the undo steps. Both work on the current selection, so fields are added and selected before
 * a fill. Dataset choices travel as one-based positions in the list and are turned into dataset
 * IDs on read-back.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/modRWUserMessages.h"
#include "data/CRWDatasets.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "dialogs/modRWPropertiesDlgDataTabs.h"
#include "editing/SelectionFixture.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/panels/CRWFieldSelector.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "properties/CRWPropValues.h"
#include "support/FormatTableSelection.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using test::PairsOf;
using test::PropPairs;

// Two numberings meet in these tests: 14 is the item in the dialog, 23 the property on the field.
// Choices are made by item ID, while the pairs read back carry property IDs.
constexpr int32_t kDataSourceItem = 14;
constexpr int32_t kDataSource = 23;

// The entries of a choice list as (text, value).
std::vector<std::pair<std::string, int32_t>> EntriesOf(CPropertiesDialogList& list) {
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const auto& entry : list.Entries()) entries.emplace_back(entry.text, entry.value);
    return entries;
}

// A loaded document whose datasets are the reports Sales, Stock and Staff (or none), with
// grid/graphs, texts and selectors added to its detail strip, and a scripted dialog the tabs fill
// and read back.
class DataTabs : public test::Selecting {
protected:
    explicit DataTabs(bool withDatasets = true) {
        if (!withDatasets) return;
        // The order matters: it gives Sales, Stock and Staff the positions 1, 2 and 3 that the
        // tests choose by. The reports are members or belong to the base, so they exist before
        // this body runs.
        for (const auto& report : {sales, stock, staff}) banded.definition->OwnDatasets()->Add(report, true);
    }

    // A new grid/graph bound to the dataset of that ID (none for "").
    std::string AddGrid(const std::string& datasetId = {}) {
        int32_t row = -1;
        EXPECT_EQ(detail->Fields()->AddGridGraph(0, 0, 2, 1, row, errorInfo), RWStatus::Done);
        // Adding yields an index, but selections and selector targets are given by ID, so the ID
        // is what callers receive.
        const std::string id = detail->Fields()->Data()->ID(row);
        // With an empty ID the property is left untouched, which is how a grid/graph without a
        // data source is made.
        if (!datasetId.empty()) {
            EXPECT_EQ(Field(id)->ChangeProperty(kDataSource, Variant(datasetId), errorInfo), RWStatus::Done);
        }
        return id;
    }
    std::shared_ptr<CRWFieldSelector> AddSelector() {
        int32_t row = -1;
        EXPECT_EQ(detail->Fields()->AddSelector(3, 0, 2, 0.5, 0, 0, 0, row, errorInfo), RWStatus::Done);
        return QueryInterface<CRWFieldSelector>(Field(detail->Fields()->Data()->ID(row)));
    }

    using Read = RWStatus (*)(PropertiesDialogShow&, CRWPropValues&, ErrorInfoPtr&);
    // The pairs the read-back appends, expected to succeed.
    PropPairs ReadBack(Read read) {
        // A fresh collection for each call keeps pairs from an earlier read-back out of the
        // result. Reading back applies nothing to the document, so it can be repeated after
        // further choices.
        CRWPropValues values;
        EXPECT_EQ(read(show, values, errorInfo), RWStatus::Done);
        return PairsOf(values);
    }
    // Looks in the fixture's current dialog. A test that replaces the dialog must also set
    // show.dialog, or the tabs would fill one object while the checks read another.
    CPropertiesDialogItem& Item(int32_t itemId) { return *dialog->Shown(itemId); }
    // Applies the pairs to the selection as the dialog's apply does.
    RWStatus Apply(const PropPairs& pairs) {
        // The pairs are added in the order given and handed to the selection as one change. The
        // status is returned, not checked, because some tests expect a failure.
        auto values = std::make_shared<CRWPropValues>();
        for (const auto& [id, value] : pairs) values->Add(id, value, errorInfo, status);
        selection->ChangeProperties(values, "Properties", errorInfo, status);
        return status;
    }

    std::shared_ptr<server::CReport> stock = builder.AddReport("Stock", "R-Stock");
    std::shared_ptr<server::CReport> staff = builder.AddReport("Staff", "R-Staff");
    std::shared_ptr<CPropertiesDialog> dialog = std::make_shared<CPropertiesDialog>();
    // Declared after dialog because it is built from it. It holds a pointer of its own, so
    // assigning dialog later does not change it.
    PropertiesDialogShow show{document, dialog};
};

TEST_F(DataTabs, GridGraphsOnDifferentDatasetsListEveryDatasetAndAPickAppendsOnePair) {
    // The two data sources differ, so the item has no common value, yet the list still offers the
    // three datasets. Left alone it yields no pair; picking position 2 yields the ID "R-Stock" and
    // not the number.
    Select({AddGrid(sales->ID()), AddGrid(stock->ID())});
    ASSERT_EQ(InitializeGridTab(show, errorInfo), RWStatus::Done);

    EXPECT_EQ(EntriesOf(dialog->DatasetsListEntries()),
              (std::vector<std::pair<std::string, int32_t>>{{"Sales", 1}, {"Stock", 2}, {"Staff", 3}}));
    EXPECT_EQ(Item(kDataSourceItem).InitialState(), propertiesitemstate::NoCommonValue);
    EXPECT_FALSE(dialog->SingleGridGraph());
    EXPECT_EQ(ReadBack(GetGridChangedProps), PropPairs{});

    Item(kDataSourceItem).Choose(propertiesitemstate::Value, 2);
    EXPECT_EQ(ReadBack(GetGridChangedProps), (PropPairs{{kDataSource, Variant("R-Stock")}}));
}

TEST_F(DataTabs, OneGridGraphShowsItsDatasetsPositionAndAnUnchangedOneAppendsNothing) {
    // Staff was added third, so its ID shows as position 3. Because the position is unchanged, the
    // read-back appends nothing.
    Select({AddGrid(staff->ID())});
    ASSERT_EQ(InitializeGridTab(show, errorInfo), RWStatus::Done);
    EXPECT_EQ(Item(kDataSourceItem).InitialState(), propertiesitemstate::Value);
    EXPECT_EQ(Item(kDataSourceItem).InitialValue(), Variant(3));
    EXPECT_TRUE(dialog->SingleGridGraph());
    EXPECT_EQ(ReadBack(GetGridChangedProps), PropPairs{});

    // A grid/graph without a data source matches no dataset.
    dialog = std::make_shared<CPropertiesDialog>();
    show.dialog = dialog;
    Select({AddGrid()});
    ASSERT_EQ(InitializeGridTab(show, errorInfo), RWStatus::Done);
    EXPECT_EQ(Item(kDataSourceItem).InitialState(), propertiesitemstate::NoCommonValue);
}

TEST_F(DataTabs, ADataSourcePositionOutsideTheDatasetsFailsBeforeAnyPairIsAppended) {
    Select({AddGrid(sales->ID())});
    ASSERT_EQ(InitializeGridTab(show, errorInfo), RWStatus::Done);
    // A second, valid change is made on purpose. If its pair were appended before the position was
    // checked, the count below would not be 0.
    Item(32).Choose(propertiesitemstate::Value, !Item(32).InitialValue().ToBool());
    // With three datasets the valid positions are 1 to 3, so these are the nearest value on either
    // side and a negative one. Each has to fail with error 9 rather than pick a neighbour or clear
    // the source.
    for (const int32_t position : {0, 4, -1}) {
        Item(kDataSourceItem).Choose(propertiesitemstate::Value, position);
        CRWPropValues values;
        errorInfo.reset();
        EXPECT_EQ(GetGridChangedProps(show, values, errorInfo), RWStatus::Failed) << position;
        ASSERT_TRUE(errorInfo) << position;
        EXPECT_EQ(errorInfo->Number(), 9) << position;
        EXPECT_EQ(values.Count(), 0) << position;
    }
}

TEST_F(DataTabs, TheGridLayoutComesWithItsListsFlagsAndRangeAndIsReadBackInOrder) {
    const std::string both = AddGrid(sales->ID());
    // With 2 in property 50 the field has both a grid and a graph, which brings in the position,
    // area and overflow settings. Further down the value 1 leaves the graph alone and those
    // settings go.
    ASSERT_EQ(Field(both)->ChangeProperty(50, Variant(2), errorInfo), RWStatus::Done);
    Select({both, AddText(*detail)});
    ASSERT_EQ(InitializeGridTab(show, errorInfo), RWStatus::Done);

    const auto values = [](CPropertiesDialogList& list) {
        std::vector<int32_t> order;
        for (const auto& entry : list.Entries()) order.push_back(entry.value);
        return order;
    };
    // The position list has an order of its own, not ascending by value, so an entry's place must
    // not be taken for its value. The other two lists do ascend.
    EXPECT_EQ(values(dialog->GridPositionListEntries()), (std::vector<int32_t>{2, 3, 0, 1}));
    EXPECT_EQ(values(dialog->GridDisplayModeListEntries()), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(values(dialog->GridOverflowListEntries()), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(dialog->GridPositionListEntries().Entries().front().text, RWResourceText(1429));
    EXPECT_TRUE(dialog->ShowGridPosition() && dialog->ShowGridAreaPercent() && dialog->ShowGridOverflow());
    EXPECT_FALSE(dialog->SingleGridGraph());
    const auto& range = Item(27).Range();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->tab, 0x20);
    EXPECT_EQ(range->decimals, 2);
    EXPECT_EQ(range->maximum, 100.0);

    // The grid/graph supports each item but the link: they carry its value though the text has none.
    EXPECT_FALSE(Item(53).Enabled());
    for (const int32_t item : {28, 31, 27, 29, 30, 32}) {
        EXPECT_TRUE(Item(item).Enabled()) << item;
        EXPECT_EQ(Item(item).InitialState(), propertiesitemstate::Value) << item;
    }
    // The choices are made in the order 32, 31, 28, but the pairs come as 50, 53, 54. The
    // read-back's own sequence sets the order, not the user's.
    Item(32).Choose(propertiesitemstate::Value, !Item(32).InitialValue().ToBool());
    Item(31).Choose(propertiesitemstate::Value, 3);
    Item(28).Choose(propertiesitemstate::Value, 1);
    EXPECT_EQ(ReadBack(GetGridChangedProps),
              (PropPairs{{50, Variant(1)}, {53, Variant(3)}, {54, Item(32).Value()}}));

    // A graph alone has no grid to place or overflow.
    dialog = std::make_shared<CPropertiesDialog>();
    show.dialog = dialog;
    ASSERT_EQ(Field(both)->ChangeProperty(50, Variant(1), errorInfo), RWStatus::Done);
    Select({both});
    ASSERT_EQ(InitializeGridTab(show, errorInfo), RWStatus::Done);
    // The negated "or" requires the three flags to be false together; a single one left on fails
    // the check.
    EXPECT_FALSE(dialog->ShowGridPosition() || dialog->ShowGridAreaPercent() || dialog->ShowGridOverflow());
    EXPECT_FALSE(Item(31).Enabled());
}

TEST_F(DataTabs, AGridGraphKeepsTheTransitionsEditableAndFlashReadsBackInItsOrder) {
    const std::string grid = AddGrid(sales->ID());
    Select({AddText(*detail)});
    ASSERT_EQ(InitializeFlashTab(show, errorInfo), RWStatus::Done);
    // A text alone supports none of these five items. The same dialog is filled again below for
    // the grid/graph, so that second fill must switch items back on.
    for (const int32_t item : {127, 126, 83, 148, 149}) EXPECT_FALSE(Item(item).Enabled()) << item;

    Select({grid});
    ASSERT_EQ(InitializeFlashTab(show, errorInfo), RWStatus::Done);
    EXPECT_TRUE(Item(127).Enabled());
    EXPECT_TRUE(Item(126).Enabled());
    Item(127).Choose(propertiesitemstate::Value, 4);
    Item(148).Choose(propertiesitemstate::Value, 2);
    // Item 148 becomes property 212 and comes first, although item 127, which becomes property
    // 189, was chosen before it.
    EXPECT_EQ(ReadBack(GetFlashChangedProps), (PropPairs{{212, Variant(2)}, {189, Variant(4)}}));
}

TEST_F(DataTabs, TheDataTabIsOfferedToNoFieldAndReadsNothing) {
    Select({AddGrid(sales->ID()), AddText(*detail)});
    ASSERT_EQ(InitializeDataTab(show, errorInfo), RWStatus::Done);
    EXPECT_FALSE(Item(37).Enabled());
    // A choice is forced onto the disabled item to show that the read-back ignores it, not merely
    // that nothing was chosen.
    Item(37).Choose(propertiesitemstate::Value, true);
    EXPECT_EQ(ReadBack(GetDataChangedProps), PropPairs{});
}

TEST_F(DataTabs, TheSelectorShowsItsSettingsAndTargetsAndTheWrittenTargetsReplaceThem) {
    const std::string first = AddGrid(sales->ID());
    const std::string second = AddGrid(stock->ID());
    const auto selector = AddSelector();
    ASSERT_TRUE(selector);
    // Targets are held as one text of field IDs joined by commas, and the tab shows that text
    // unchanged.
    selector->SetSelectorTargetIDs(first + "," + second);
    selector->SetSelectorAliasForAll("Every region");
    selector->SetSelectorMultiselect(true);
    // Hovering belongs to a view mode of its own.
    document->Properties()->SetEnabledViewModes(document->Properties()->EnabledViewModes() | 8);
    Select({selector->ID()});
    ASSERT_EQ(InitializeSelectorTab(show, errorInfo), RWStatus::Done);

    EXPECT_EQ(Item(98).InitialValue(), Variant(first + "," + second));
    EXPECT_EQ(Item(87).InitialValue(), Variant("Every region"));
    EXPECT_EQ(Item(94).InitialValue(), Variant(true));
    EXPECT_EQ(Item(86).InitialValue(), Variant(selector->SelectorActionType()));
    for (const int32_t item : {86, 97, 98, 96, 87, 89, 90, 94, 95, 99}) {
        EXPECT_EQ(Item(item).InitialState(), propertiesitemstate::Value) << item;
        EXPECT_TRUE(Item(item).Enabled()) << item;
    }
    // Only the enabled state is checked for this item; it is left out of the loop above, which
    // also expects a value.
    EXPECT_TRUE(Item(91).Enabled());
    EXPECT_EQ(ReadBack(GetSelectorChangedProps), PropPairs{});

    Item(99).Choose(propertiesitemstate::Value, !Item(99).InitialValue().ToBool());
    Item(98).Choose(propertiesitemstate::Value, second);
    // The pairs are kept so that the very ones read back are applied. The target list is replaced,
    // not extended: after "first,second", applying the second ID leaves just that one.
    const PropPairs pairs = ReadBack(GetSelectorChangedProps);
    EXPECT_EQ(pairs, (PropPairs{{135, Variant(second)}, {136, Item(99).Value()}}));
    EXPECT_EQ(Apply(pairs), RWStatus::Done);
    EXPECT_EQ(selector->SelectorTargetIDs(), second);
}

TEST_F(DataTabs, TargetsNamingAFieldTwiceOrAnEmptyIDFailTheApplyAndLeaveTheTargets) {
    const std::string first = AddGrid(sales->ID());
    const std::string second = AddGrid(stock->ID());
    const auto selector = AddSelector();
    selector->SetSelectorTargetIDs(first);
    Select({selector->ID()});
    // A repeated ID, an empty one in the middle and an empty one after a trailing comma. The valid
    // IDs beside them are not taken over either: the stored text stays at the first ID.
    for (const std::string& text : {first + "," + second + "," + first, second + ",," + first, second + ","}) {
        EXPECT_EQ(Apply({{135, Variant(text)}}), RWStatus::Failed) << text;
        EXPECT_EQ(selector->SelectorTargetIDs(), first) << text;
    }
}

// The same document with the whole dialog shown over the selection, played by a script.
class DataTabsShown : public DataTabs {
protected:
    using Script = CPropertiesDialog::Script;
    RWStatus Show(Script user, RWPropertiesDialogMode mode = RWPropertiesDialogMode::Selection) {
        // The script is stored before the call because the registered factory's dialog looks it up
        // only when it is shown.
        script = std::move(user);
        errorInfo.reset();
        return RWShowPropertiesDialog(*document, "Change", mode, errorInfo);
    }
    // A user who sets the items to the values given and accepts.
    static Script Choosing(PropPairs choices) {
        // The choices are copied into the returned script, so it stays usable after the caller's
        // list is gone. Returning 1 accepts the dialog.
        return [choices](CPropertiesDialog& shown, int32_t&, std::shared_ptr<ICallContext>&) {
            for (const auto& [item, value] : choices) shown.Shown(item)->Choose(propertiesitemstate::Value, value);
            return 1;
        };
    }
    int32_t Steps() { return document->UndoStack()->UndoCount(); }
    std::string SourceOf(const std::string& id) { return QueryInterface<CRWFieldGridGraph>(Field(id))->DataSourceID(); }

    Script script;
    // One registration serves the whole test. Each show makes a new dialog and leaves it in the
    // member, so checks after a show read that show's dialog; with no script set the answer is 2,
    // a cancel.
    ScopedComponent dialogComponent{clsid::PropertiesDialog, [this] {
                                        dialog = std::make_shared<CPropertiesDialog>(
                                            [this](CPropertiesDialog& d, int32_t& tabs, std::shared_ptr<ICallContext>& c) {
                                                return script ? script(d, tabs, c) : 2;
                                            });
                                        return dialog;
                                    }};
};

TEST_F(DataTabsShown, PickingADatasetBindsEveryGridGraphInOneStep) {
    const std::string first = AddGrid(sales->ID());
    const std::string second = AddGrid(stock->ID());
    Select({first, second});
    const int32_t steps = Steps();
    // Position 3 is Staff, which neither field used before, so both must change. They do so in one
    // step, not one per field.
    EXPECT_EQ(Show(Choosing({{kDataSourceItem, 3}})), RWStatus::Done);
    // The mask limits the comparison to three tabs: grid and flash must be present and selector
    // absent, while other tabs may be shown or not.
    EXPECT_EQ(dialog->ShownTabs() & (propertiestab::Grid | propertiestab::Flash | propertiestab::Selector),
              propertiestab::Grid | propertiestab::Flash);
    EXPECT_EQ(SourceOf(first), staff->ID());
    EXPECT_EQ(SourceOf(second), staff->ID());
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(DataTabsShown, TheSelectorDialogShowsTheTargetsAndWritesTheOnesTyped) {
    const std::string first = AddGrid(sales->ID());
    const std::string second = AddGrid(stock->ID());
    const auto selector = AddSelector();
    selector->SetSelectorTargetIDs(first + "," + second);
    Select({selector->ID()});
    std::string offered;
    const Script typing = [&](CPropertiesDialog& shown, int32_t& tabs, std::shared_ptr<ICallContext>& context) {
        // The offered text is taken before the choice is made. The typing itself is left to a
        // script from Choosing, built and called on the spot.
        offered = shown.Shown(98)->InitialValue().ToString();
        return Choosing({{98, Variant(second)}})(shown, tabs, context);
    };
    EXPECT_EQ(Show(typing, RWPropertiesDialogMode::Selector), RWStatus::Done);
    EXPECT_EQ(dialog->InitialTab(), 3);
    EXPECT_NE(dialog->ShownTabs() & propertiestab::Selector, 0);
    EXPECT_EQ(offered, first + "," + second);
    EXPECT_EQ(selector->SelectorTargetIDs(), second);
}

TEST_F(DataTabsShown, ADatasetPositionOutsideTheDatasetsFailsBeforeAnythingIsApplied) {
    const std::string grid = AddGrid(sales->ID());
    Select({grid});
    const bool prefetch = QueryInterface<CRWFieldGridGraph>(Field(grid))->GridPrefetch();
    const int32_t steps = Steps();
    // The prefetch change is valid and the position is one past the last dataset. Since the
    // read-back fails as a whole, the valid change is not applied and no step is recorded.
    EXPECT_EQ(Show(Choosing({{32, !prefetch}, {kDataSourceItem, 4}})), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 9);
    EXPECT_EQ(QueryInterface<CRWFieldGridGraph>(Field(grid))->GridPrefetch(), prefetch);
    EXPECT_EQ(SourceOf(grid), sales->ID());
    EXPECT_EQ(Steps(), steps);
}

TEST_F(DataTabsShown, BadTargetsFailTheApplyAndTheEarlierChangeStaysAsOneStep) {
    const std::string first = AddGrid(sales->ID());
    const auto selector = AddSelector();
    selector->SetSelectorTargetIDs(first);
    const std::string name = selector->Name();
    Select({selector->ID()});
    const int32_t steps = Steps();
    // The texts pass the read-back and the duplicate is refused only during the apply, after the
    // name was written. That is why the new name stays and one undo step exists to take it back.
    EXPECT_EQ(Show(Choosing({{62, Variant("Regions")}, {98, Variant(first + "," + first)}})), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 457);
    EXPECT_EQ(selector->SelectorTargetIDs(), first);
    EXPECT_EQ(selector->Name(), "Regions");
    EXPECT_EQ(Steps(), steps + 1);
    document->UndoStack()->Undo(1);
    EXPECT_EQ(selector->Name(), name);
}

class DataTabsWithoutDatasets : public DataTabs {
protected:
    // The reports are still created but not added to the document's definition, so the dataset
    // list has nothing to offer.
    DataTabsWithoutDatasets() : DataTabs(false) {}
};

TEST_F(DataTabsWithoutDatasets, NoDatasetIsListedAndTheDataSourceHasNoValue) {
    Select({AddGrid()});
    ASSERT_EQ(InitializeGridTab(show, errorInfo), RWStatus::Done);
    EXPECT_TRUE(dialog->DatasetsListEntries().Entries().empty());
    EXPECT_EQ(Item(kDataSourceItem).InitialState(), propertiesitemstate::NoCommonValue);
}

}  // namespace
}  // namespace rw
