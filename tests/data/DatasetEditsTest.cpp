/*
 * Tests what adding, removing and replaying datasets does to the list, the definition's entries,
 * the layouts, the undo log and the events heard. A removal first asks, then clears levels and
 * sorts, then has the server drop its entry, and last repoints the layouts and notifies. A failure
 * up to the server's step must leave all as it was, while a later one is reported and the removal
 * still completes. Calls on the list itself answer with a status, whereas removals through its
 * face raise. Replays go through ExecuteUndoCommand and put no question.
 */
#include <gmock/gmock.h>
#include <regex>
#include <gtest/gtest.h>

#include "data/DatasetEditsFixture.h"
#include "core/modRWErrorTrap.h"
#include "editing/modRWExecuteCommand.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "support/FailingAllocation.h"
#include "reportwriting/IObjectSelectionDialog.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWCommandType.h"
#include "tracking/RWDocumentEvent.h"

namespace rw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Change = EditLayout::Change;

// Event numbers as the recorder hears them, compared with what HeardIds gives.
constexpr int32_t kAddDatasets = 0;
constexpr int32_t kRemoveDatasets = 18;

// Sorts read back from XML get new IDs, so lists are compared without them: <eS aID="7" x="1"/>
// becomes <eS x="1"/>. The blank in the pattern keeps it from matching the list's own element,
// <eSs>, and the ID has to be the first attribute to be found.
std::string WithoutSortIDs(const std::string& xml) {
    return std::regex_replace(xml, std::regex("<eS aID=\"[^\"]*\""), "<eS");
}

// Leaves one step in the undo log, to see it cleared.
void LogSomething(CRWDocument& document) { document.UndoStack()->LogCmdSelectLayout("L1", "L2"); }

TEST_F(DatasetEdits, TheFirstAddMakesEveryLayoutsDefaultAndClearsTheUndoLog) {
    auto first = AddLayout("L1");
    auto second = AddLayout("L2");
    // The log needs a step in it before the add; otherwise a count of 0 afterwards would prove
    // nothing.
    LogSomething(*document);
    ASSERT_EQ(document->UndoStack()->UndoCount(), 1);

    const auto face = datasets->Face()->Add(sales);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->ID(), sales->ID());
    EXPECT_EQ(EntriesOnServer(), 1);
    // An add hands the dataset over with `check` set, while the repointing after a removal passes
    // false.
    EXPECT_THAT(first->changes, ElementsAre(Change{sales->ID(), true}));
    EXPECT_THAT(second->changes, ElementsAre(Change{sales->ID(), true}));
    EXPECT_EQ(document->UndoStack()->UndoCount(), 0);
    ASSERT_THAT(HeardIds(), ElementsAre(kAddDatasets));
    // The host hears of the face it holds.
    const auto objects = std::dynamic_pointer_cast<IObjectList>(recorder->heard[0].params->Item("Objects").ToObject());
    ASSERT_TRUE(objects);
    // Compares object identity, so an equal dataset behind another object would not do. Positions
    // in the list start at 1.
    EXPECT_EQ(objects->Item(1), UnknownPtr(face));

    // A second dataset, and a re-added one, change no layout.
    EXPECT_EQ(AddDataset(costs), RWStatus::Done);
    // Clear empties the document's list but leaves the definition's entries. The add that follows
    // therefore meets an entry for sales that is already there, and the definition ends with two
    // entries, not three.
    datasets->Clear();
    EXPECT_EQ(AddDataset(sales, 4), RWStatus::Done);
    // Still the one change from the first add, although the list was empty again when sales came
    // back.
    EXPECT_EQ(first->changes.size(), 1u);
    EXPECT_EQ(EntriesOnServer(), 2);  // the entry the definition held already was taken as it is
}

TEST_F(DatasetEdits, AFailedAddAddsNothingAndLeavesNothingOnTheServer) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    // The add above was heard as well; without this the check for silence at the end would fail.
    recorder->heard.clear();
    // Type 3 passes the server's test, but no report stands behind it: the dataset cannot be read.
    const auto bare = std::make_shared<server::CServerObject>(builder.Server(), builder.Server()->NewObjectID(),
                                                              server::kTypeReport);
    // Marked as deleted once it is built, so this is a genuine report that the server turns away,
    // unlike `bare`, which gets past the server and fails later.
    const auto deleted = builder.AddReport("Deleted");
    deleted->MarkDeleted();
    // Apart from the first case the mode is 0, so there it is the report itself that makes the add
    // fail.
    const struct {
        const char* what;
        std::shared_ptr<IServerObject> report;
        int32_t mode;
    } cases[] = {
        {"another mode", costs, 1},
        {"a report already in the list", sales, 0},
        {"a report the server refuses", deleted, 0},
        {"no report", nullptr, 0},
        {"a report that cannot be read", bare, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that an error left by the case before cannot pass for this
        // one's.
        errorInfo = nullptr;
        EXPECT_EQ(AddDataset(c.report, c.mode), RWStatus::Failed);
        EXPECT_TRUE(errorInfo);
        EXPECT_EQ(datasets->Count(), 1);
        // Matters most for the report that cannot be read: the server has accepted it by the time
        // reading fails, so its entry must be taken out again.
        EXPECT_EQ(EntriesOnServer(), 1);
    }
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_FALSE(datasets->Face()->Add(sales));  // the host's add answers null, raises nothing
}

TEST_F(DatasetEdits, AddSelectOffersReportsAndAddsThePick) {
    ObjectSelectionSettings asked;
    // What the dialog answers: 1 takes the pick, 2 ends without one, 3 is a failure that comes
    // with an error. The callback holds `result` and `pick` by reference, so changing them here
    // changes the next dialog.
    int32_t result = 1;
    std::shared_ptr<IServerObject> pick = costs;
    ScopedComponent dialog{clsid::ObjectSelectionDialog, [&] {
                               return std::make_shared<CObjectSelectionDialog>(
                                   nullptr, [&](const ObjectSelectionSettings& settings, std::shared_ptr<IServerObject>& picked,
                                                std::shared_ptr<ICallContext>& context) {
                                       asked = settings;
                                       picked = pick;
                                       if (result == 3) context = std::make_shared<ErrorInfo>(1007, "no browsing", "test");
                                       return result;
                                   });
                           }};
    const auto added = datasets->Face()->AddSelect();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ID(), costs->ID());
    // The order counts as well as the contents.
    EXPECT_THAT(asked.subtypes, ElementsAre(768, 769, 774, 770));
    EXPECT_TRUE(asked.booleanOption);
    EXPECT_EQ(asked.longOption, 0);
    EXPECT_EQ(asked.caption, "Select a Dataset");

    // The dialog still hands back sales together with result 2, so the empty answer shows that the
    // result decides and not the object picked.
    pick = sales;
    result = 2;
    EXPECT_FALSE(datasets->Face()->AddSelect());
    EXPECT_TRUE(shown.empty());
    result = 3;
    EXPECT_FALSE(datasets->Face()->AddSelect());
    ASSERT_EQ(shown.size(), 1u);  // the dialog's failure is shown
    EXPECT_EQ(shown[0].text, "no browsing");
    EXPECT_EQ(shown[0].style, msgbox::Exclamation);
    // Costs from the first dialog; neither of the later two added anything.
    EXPECT_EQ(datasets->Count(), 1);
}

TEST_F(DatasetEdits, RemovalAsksByTheLayoutsItTouchesAndNoChangesNothing) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    ASSERT_EQ(AddDataset(costs), RWStatus::Done);
    auto only = AddLayout("L1");
    answer = msgbox::No;
    // The cases share one document and run in this order. The last one adds a second layout that
    // stays, so the cases that need a single layout come before it.
    const struct {
        const char* what;
        std::shared_ptr<CRWDataset> defaultDataset;
        bool secondLayout;
        const char* question;
    } cases[] = {
        {"its one layout's default", datasets->Item(sales->ID()), false, "This dataset is the layout's default dataset"},
        {"one layout with another default", datasets->Item(costs->ID()), false, "Removing this dataset removes the group-by"},
        {"two layouts", datasets->Item(sales->ID()), true, "of every layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly, so the layout's list of changes stays out of it.
        only->defaultDataset = c.defaultDataset;
        if (c.secondLayout) AddLayout("L2");
        shown.clear();
        // Answering No is not an error: the removal reports Done and yet nothing has gone.
        EXPECT_EQ(RemoveDataset(sales->ID()), RWStatus::Done);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_THAT(shown[0].text, HasSubstr(c.question));
        EXPECT_EQ(shown[0].style, msgbox::YesNo + msgbox::Question);
        EXPECT_EQ(shown[0].title, RWProductCaption());
        EXPECT_TRUE(datasets->Exists(sales->ID()));
        EXPECT_EQ(EntriesOnServer(), 2);
    }
}

TEST_F(DatasetEdits, RemovalDropsLevelsAndSortsAndRepointsToThePrimaryEntry) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    ASSERT_EQ(AddDataset(costs), RWStatus::Done);
    // Positions count from 1 here, so this makes sales, the first one added, the primary entry. It
    // is the dataset that layouts on costs must be moved to.
    banded.definition->OwnDatasets()->SetDefaultPosition(1);
    auto onCosts = AddLayout("L1", 2);
    auto onSales = AddLayout("L2", 1);
    onCosts->defaultDataset = datasets->Item(costs->ID());
    onSales->defaultDataset = datasets->Item(sales->ID());
    // Both layouts sort by the same metric, which both reports hold. What decides whether the sort
    // goes is the layout's default dataset, not the object it sorts by.
    ASSERT_TRUE(SortsOf(*onCosts)->Add(revenue, Variant(), true, 0));
    ASSERT_TRUE(SortsOf(*onSales)->Add(revenue, Variant(), true, 0));
    // Kept with the sort IDs, unlike in the tests that use WithoutSortIDs. A list that was cleared
    // and read back would have new IDs, so equal text later on means it was not touched at all.
    const std::string salesSorts = SortsXML(*onSales);
    LogSomething(*document);
    recorder->heard.clear();

    // Has the face of the dataset handed out before the removal, so the removal runs with one
    // already made.
    EXPECT_EQ(datasets->Face()->Item(costs->ID())->ID(), costs->ID());
    datasets->Face()->Remove(costs->ID());

    EXPECT_FALSE(datasets->Exists(costs->ID()));
    EXPECT_EQ(EntriesOnServer(), 1);
    // The levels go from the outermost inwards.
    EXPECT_THAT(onCosts->chain->removed, ElementsAre("L1.G1", "L1.G2"));
    // With both levels gone the body has moved up to hang directly from the chain, and its sorts
    // are still under it, though empty.
    EXPECT_THAT(ChainIDs(*onCosts), ElementsAre("L1.body", "L1.sorts"));
    EXPECT_EQ(SortsOf(*onCosts)->Count(), 0);
    // Repointed once, to the primary entry, with `check` off.
    EXPECT_THAT(onCosts->changes, ElementsAre(Change{sales->ID(), false}));
    // The layout on another dataset keeps everything.
    EXPECT_TRUE(onSales->chain->removed.empty());
    EXPECT_EQ(SortsXML(*onSales), salesSorts);
    EXPECT_TRUE(onSales->changes.empty());
    EXPECT_EQ(document->UndoStack()->UndoCount(), 0);
    EXPECT_THAT(HeardIds(), ElementsAre(kRemoveDatasets));

    // Without a primary entry the layout is left without a default dataset.
    banded.definition->OwnDatasets()->SetDefaultPosition(0);
    datasets->Face()->Remove(sales->ID());
    // The first change this layout gets in the whole test: the earlier removal did not call it.
    EXPECT_THAT(onSales->changes, ElementsAre(Change{"", false}));
    EXPECT_FALSE(onSales->defaultDataset);
}

TEST_F(DatasetEdits, ARefusedServerRemovalChangesNothing) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    auto layout = AddLayout("L1");
    layout->defaultDataset = datasets->Item(sales->ID());
    ASSERT_TRUE(SortsOf(*layout)->Add(revenue, Variant(), false, 0));
    // Taken with the sort in place, as the removal clears the sorts before the server gets to
    // refuse.
    const std::string before = SortsXML(*layout);
    LogSomething(*document);
    recorder->heard.clear();
    // Done last in the setup: the dataset is still in the document's list, so the removal gets as
    // far as the server and fails there.
    ForgetOnServer(sales);

    EXPECT_EQ(RemoveDataset(sales->ID()), RWStatus::Failed);
    EXPECT_TRUE(errorInfo);
    // The cleared sorts came back (read from their record, under new IDs).
    EXPECT_EQ(WithoutSortIDs(SortsXML(*layout)), WithoutSortIDs(before));
    EXPECT_TRUE(datasets->Exists(sales->ID()));
    // Repointing comes after the server's step, so a refusal there leaves the layout uncalled.
    EXPECT_TRUE(layout->changes.empty());
    // Still the one step logged above: the failed removal neither cleared the log nor added its
    // own clearing and restoring of sorts to it.
    EXPECT_EQ(document->UndoStack()->UndoCount(), 1);
    // Has to be on again after a failure too, or edits made later would go unlogged.
    EXPECT_TRUE(document->UndoStack()->Recording());
    // Restoring the sorts may be heard as other events, so just the removal event is ruled out.
    EXPECT_THAT(HeardIds(), ::testing::Not(::testing::Contains(kRemoveDatasets)));
    // The same failure that the list answers with a status is raised by its face, and so is an ID
    // that is not in the list.
    EXPECT_ANY_THROW(datasets->Face()->Remove(sales->ID()));
    EXPECT_ANY_THROW(datasets->Face()->Remove("R404"));
}

// A cascade that fails part-way is taken back: the dataset stays, and so does all it fed.
TEST_F(DatasetEdits, ACascadeFailureRemovesNothing) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    auto layout = AddLayout("L1", 1);
    layout->defaultDataset = datasets->Item(sales->ID());
    layout->strips->fails = true;  // the grid/graph walk cannot start

    EXPECT_EQ(RemoveDataset(sales->ID()), RWStatus::Failed);
    // One box, the question, which the default answer Yes let through.
    EXPECT_EQ(shown.size(), 1u);  // the question only: the failure goes to the caller
    // `removed` holds attempts, so an empty list means the cascade stopped before asking for a
    // level to go, not that one was put back.
    EXPECT_TRUE(layout->chain->removed.empty());
    EXPECT_THAT(ChainIDs(*layout), ElementsAre("L1.G1", "L1.body", "L1.sorts"));
    EXPECT_TRUE(datasets->Exists(sales->ID()));
    // The server is not reached when the cascade fails, so the entry is still there.
    EXPECT_EQ(EntriesOnServer(), 1);
}

TEST_F(DatasetEdits, OnceTheServerRemovedItTheModelFinishesEvenWhenARepointingFails) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    // The refusing layout is registered before the other one, so the check on `taking` shows that
    // the repointing goes on after a refusal.
    auto refusing = AddLayout("L1");
    auto taking = AddLayout("L2");
    refusing->defaultDataset = taking->defaultDataset = datasets->Item(sales->ID());
    refusing->refuses = true;

    // Failed here does not mean that nothing happened: the dataset is gone, and the status passes
    // on the first layout's refusal. The caller cannot take it as "nothing changed".
    EXPECT_EQ(RemoveDataset(sales->ID()), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Description(), "the layout keeps its dataset");
    // The only entry has gone, so no primary entry is left and the layout is handed a null
    // dataset, noted as an empty ID.
    EXPECT_THAT(taking->changes, ElementsAre(Change{"", false}));
    EXPECT_FALSE(datasets->Exists(sales->ID()));
    EXPECT_EQ(EntriesOnServer(), 0);
    // The event is still sent, because the dataset did leave the list.
    EXPECT_THAT(HeardIds(), ::testing::Contains(kRemoveDatasets));
}

TEST_F(DatasetEdits, TheReplayedRemovalAsksNothingAndKeepsLevelsAndSorts) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    auto layout = AddLayout("L1", 1);
    layout->defaultDataset = datasets->Item(sales->ID());
    ASSERT_TRUE(SortsOf(*layout)->Add(revenue, Variant(), true, 0));
    // Drops what the add and the sort above caused, so the check at the end sees the replay's own
    // events.
    recorder->heard.clear();

    auto params = std::make_shared<CNameValueList>();
    // The dataset's ID is the one parameter given to this replay.
    params->Add("PARAM_DATASETID", Variant(sales->ID()));
    CRWCommand removal;
    removal.Initialize(document, static_cast<int32_t>(RWCommandType::RemoveDataset), params);
    Variant reserved;
    EXPECT_EQ(ExecuteUndoCommand(*document, removal, reserved, errorInfo), RWStatus::Done);
    EXPECT_FALSE(datasets->Exists(sales->ID()));
    EXPECT_TRUE(shown.empty());
    // The level and the sort stay, where a removal through the list would have taken both from a
    // layout on this dataset.
    EXPECT_TRUE(layout->chain->removed.empty());
    EXPECT_EQ(SortsOf(*layout)->Count(), 1);
    EXPECT_THAT(HeardIds(), ElementsAre(kRemoveDatasets));

    // The add replay reads the report from the recorded "eDS" and adds it back.
    auto addParams = std::make_shared<CNameValueList>();
    addParams->Add("PARAM_DATASETID", Variant(sales->ID()));
    // The report is named by aOID. It still exists on the server; the removal took out its entry
    // in the definition.
    addParams->Add("PARAM_DATASETDATA", Variant("<eDS aOID=\"" + sales->ID() + "\" aN=\"Sales\"/>"));
    CRWCommand addition;
    addition.Initialize(document, static_cast<int32_t>(RWCommandType::AddDataset), addParams);
    EXPECT_EQ(ExecuteUndoCommand(*document, addition, reserved, errorInfo), RWStatus::Done);
    EXPECT_TRUE(datasets->Exists(sales->ID()));
    // Back to one entry: the replayed add reaches the definition as well as the document's list.
    EXPECT_EQ(EntriesOnServer(), 1);
}

// A replayed change of the default dataset never asks; one the layout refuses is shown once and
// fails the replay, as the layout kept its dataset: the manager keeps the step where it was.
TEST_F(DatasetEdits, AReplayedDefaultDatasetChangeAsksNothingAndShowsARefusalOnce) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    auto layout = AddLayout("L1", 1);
    auto params = std::make_shared<CNameValueList>();
    params->Add("PARAM_LAYOUTID", Variant(layout->ID()));
    params->Add("PARAM_NEWVALUE", Variant(sales->ID()));
    CRWCommand change;
    change.Initialize(document, static_cast<int32_t>(RWCommandType::ChangeDefaultDataset), params);
    Variant reserved;

    // The same command is run twice, first refused and then taken, which shows that a failed
    // replay can be tried again as it is.
    layout->refuses = true;
    EXPECT_EQ(ExecuteUndoCommand(*document, change, reserved, errorInfo), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Description(), "the layout keeps its dataset");
    // The error comes back in errorInfo and also in a box, so a caller that showed it once more
    // would show it twice.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "the layout keeps its dataset");
    EXPECT_EQ(shown[0].style, msgbox::Exclamation);
    EXPECT_FALSE(layout->defaultDataset);

    shown.clear();
    layout->refuses = false;
    EXPECT_EQ(ExecuteUndoCommand(*document, change, reserved, errorInfo), RWStatus::Done);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(layout->defaultDataset, datasets->Item(sales->ID()));
    // The layout notes a call before it refuses, so both the refused and the accepted replay are
    // listed, each with `check` off.
    EXPECT_THAT(layout->changes, ElementsAre(Change{sales->ID(), false}, Change{sales->ID(), false}));
}

// A replayed sort list replaces the body's sorts exactly; text that is no list, or a list that
// fails part-way (an allocation failing at each step in turn), leaves exactly the old sorts.
TEST_F(DatasetEdits, AReplayedSortListReplacesTheSortsOrLeavesTheOldOnes) {
    ASSERT_EQ(AddDataset(sales), RWStatus::Done);
    auto layout = AddLayout("L1");
    auto& sorts = *SortsOf(*layout);
    ASSERT_TRUE(sorts.Add(revenue, Variant(), true, 0));
    // The list with one sort, the state that each failed replay has to come back to.
    const std::string before = WithoutSortIDs(SortsXML(*layout));
    ASSERT_TRUE(sorts.Add(revenue, Variant(), false, 0));
    // The list with two sorts. Their IDs are kept in the text, as it is fed to the replay later.
    const std::string wanted = SortsXML(*layout);
    ASSERT_TRUE(sorts.Add(revenue, Variant(), true, 0));
    // Goes from three sorts back to one. `before` is cut at its first "<eS " and given a plain
    // "<eSs>" in front; the blank in the search text keeps it from stopping at the list's own
    // element.
    sorts.ReplaceFromXML("<eSs>" + before.substr(before.find("<eS ")), errorInfo, status);
    ASSERT_EQ(WithoutSortIDs(SortsXML(*layout)), before);

    // Wraps a list in a fresh command for the layout's body, so each replay starts from a command
    // that has not run yet.
    const auto record = [&](const std::string& list) {
        auto params = std::make_shared<CNameValueList>();
        params->Add("PARAM_BODYID", Variant(layout->ID() + ".body"));
        params->Add("PARAM_NEWVALUE", Variant(list));
        auto change = std::make_shared<CRWCommand>();
        change->Initialize(document, static_cast<int32_t>(RWCommandType::ChangeDetailSorts), params);
        return change;
    };
    Variant reserved;
    const auto replay = [&](const std::string& list) {
        // The temporary command lives until the whole expression has ended, so it outlasts the
        // call that uses it.
        return ExecuteUndoCommand(*document, *record(list), reserved, errorInfo);
    };
    // The first text is no XML at all; the second is well formed, but it is a single sort and not
    // a list.
    for (const std::string bad : {"not xml", "<eS/>"}) {
        EXPECT_EQ(replay(bad), RWStatus::Failed) << bad;
        EXPECT_EQ(WithoutSortIDs(SortsXML(*layout)), before) << bad;
    }
    if (test::FailingAllocation::Available()) {
        // The list itself, as the replay hands it over (copying the record's text under a failing
        // allocation is not what is tried here). A search for a sort's object passes a failure
        // over as "not found", so a Done may hold a sort without its object: the old list is put
        // back and the next allocation is tried, until the whole list comes in.
        const std::string oldList = SortsXML(*layout);
        // Each pass lets a later allocation fail. The upper limit just makes sure the loop ends;
        // if it were reached, the comparison after the loop would fail.
        for (std::size_t failing = 0; failing < 10000; ++failing) {
            // Starts as Failed, so a replacement that breaks off without setting a status is
            // checked as a failure.
            RWStatus replayed = RWStatus::Failed;
            {
                // Ends with this inner block. The comparisons below allocate memory themselves and
                // must not run while allocations are made to fail.
                const test::FailingAllocation fail(failing);
                sorts.ReplaceFromXML(wanted, errorInfo, replayed);
            }
            // The allocation that was to fail no longer disturbs the result: all the sorts are in,
            // each with its object, so there is nothing further to try.
            if (replayed == RWStatus::Done && WithoutSortIDs(SortsXML(*layout)) == WithoutSortIDs(wanted)) break;
            // Done, but with a sort that lacks its object. The old list is put back so that the
            // next pass starts from the same state.
            if (replayed == RWStatus::Done) {
                sorts.ReplaceFromXML(oldList, errorInfo, status);
                continue;
            }
            // A failure must leave the one old sort; the message names the allocation at which it
            // did not.
            ASSERT_EQ(WithoutSortIDs(SortsXML(*layout)), before) << "allocation " << failing;
        }
    } else {
        // Where allocations cannot be made to fail, the list is replayed once, so the checks below
        // hold on both paths.
        EXPECT_EQ(replay(wanted), RWStatus::Done);
    }
    EXPECT_EQ(WithoutSortIDs(SortsXML(*layout)), WithoutSortIDs(wanted));
    EXPECT_EQ(replay(wanted), RWStatus::Done);  // replayed again, never doubled
    EXPECT_EQ(sorts.Count(), 2);
}

TEST_F(DatasetEdits, AddFromXMLRefusesWhatNamesNoReport) {
    // In turn: no report ID, the wrong element although it has an ID, an ID that no report has,
    // and text that is not XML.
    for (const std::string text : {"<eDS aN=\"Sales\"/>", "<eL aOID=\"R1\"/>", "<eDS aOID=\"R999\"/>", "not xml"}) {
        SCOPED_TRACE(text);
        // Starts as Done, so a call that returned without setting a status would be caught.
        RWStatus added = RWStatus::Done;
        datasets->AddDatasetFromXML({}, text, nullptr, errorInfo, added);
        EXPECT_EQ(added, RWStatus::Failed);
        EXPECT_EQ(datasets->Count(), 0);
        EXPECT_EQ(EntriesOnServer(), 0);
    }
}

TEST_F(DatasetEdits, RemoveInvalidsWarnsOnceAndNotifiesTheRemovedOnes) {
    const auto old = builder.AddReport("Old Report");
    for (const auto& report : {sales, costs, old}) ASSERT_EQ(AddDataset(report), RWStatus::Done);
    RWStatus removed = RWStatus::Failed;
    // With all three reports readable there is nothing to remove, which counts as Done and shows
    // no box.
    datasets->RemoveInvalids(errorInfo, removed);
    EXPECT_EQ(removed, RWStatus::Done);
    EXPECT_TRUE(shown.empty());

    // Deleted after they were added; a report already marked as deleted would have been refused by
    // the add.
    costs->MarkDeleted();
    old->MarkDeleted();
    recorder->heard.clear();
    datasets->Face()->RemoveInvalids();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0].text, HasSubstr("The following datasets"));
    // One name to a line, three blanks in front and a line end after it, in the order of the list.
    // Both names share a single box.
    EXPECT_THAT(shown[0].text, HasSubstr("   Costs\r\n   Old Report\r\n"));
    EXPECT_EQ(shown[0].style, msgbox::Exclamation);
    // One event carries the IDs of both datasets; there is not one event for each.
    ASSERT_THAT(HeardIds(), ElementsAre(kRemoveDatasets));
    const auto ids = std::dynamic_pointer_cast<IIdList>(recorder->heard[0].params->Item("IDs").ToObject());
    ASSERT_TRUE(ids);
    ASSERT_EQ(ids->Count(), 2);
    EXPECT_EQ(ids->Item(1), costs->ID());
    EXPECT_EQ(ids->Item(2), old->ID());
    EXPECT_EQ(datasets->Count(), 1);
}

TEST_F(DatasetEdits, RemoveInvalidsAnswersAFailureAndNotifiesOnlyWhatWent) {
    const auto old = builder.AddReport("Old Report");
    for (const auto& report : {sales, costs, old}) ASSERT_EQ(AddDataset(report), RWStatus::Done);
    costs->MarkDeleted();
    old->MarkDeleted();
    // Costs is now unreadable and also unknown to the definition, so the server refuses to remove
    // it, while the old report can still go.
    ForgetOnServer(costs);
    recorder->heard.clear();

    // Starts as Done, so the Failed below has to come from the call.
    RWStatus removed = RWStatus::Done;
    datasets->RemoveInvalids(errorInfo, removed);
    EXPECT_EQ(removed, RWStatus::Failed);
    // With at(), an empty list raises and fails the test, where plain indexing would read past the
    // end.
    EXPECT_THAT(shown.at(0).text, HasSubstr("The following datasets"));
    ASSERT_THAT(HeardIds(), ElementsAre(kRemoveDatasets));
    const auto ids = std::dynamic_pointer_cast<IIdList>(recorder->heard[0].params->Item("IDs").ToObject());
    // Costs comes first in the list and fails, yet the old report after it is removed: one failure
    // does not end the run, and the event names just what went.
    ASSERT_EQ(ids->Count(), 1);
    EXPECT_EQ(ids->Item(1), old->ID());
    EXPECT_TRUE(datasets->Exists(costs->ID()));
    EXPECT_TRUE(document->UndoStack()->Recording());
    // Costs is still listed, unreadable and refused by the server, so a second run fails again,
    // and the face raises it.
    EXPECT_ANY_THROW(datasets->Face()->RemoveInvalids());
}

}  // namespace
}  // namespace rw::test
