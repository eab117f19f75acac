/*
 * Tests the view-filter dialog by playing a scripted user against it and then reading what the
 * server holds. A test first adds grid/graphs and filters, then queues steps on the script, and
 * last calls Run, which loads the form and plays those steps until it closes. The manipulator
 * behind the session writes its calls into a shared record, so a test can tell a filter that was
 * sent from one that was merely typed. Steps queued after Run wait for the next one.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/forms/frmRWTemplateFilter.h"
#include "platform/desktop/CHelpViewer.h"
#include "platform/desktop/CMousePointer.h"
#include "platform/dialogs/CFilterExpressionControl.h"
#include "platform/forms/CComboBox.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormServices.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CFilterExpression.h"
#include "platform/server/CTemplate.h"
#include "reportwriting/IMousePointer.h"
#include "reportwriting/IZEPRWLayoutSubsections.h"
#include "reportwriting/IZEPRWSelection.h"
#include "support/HeardSession.h"
#include "support/HostDocument.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kList = "cboGrigGraphs";
// The literal lies above the largest int32_t, so the cast turns it into a negative error number.
// It stands for a failure the dialog must hand to its caller, where an ordinary number such as
// 1004 is merely shown.
constexpr int32_t kFatalServerError = static_cast<int32_t>(0x8000399Bu);

// The view-filter settings the server was told, in order; the Nth is refused when asked.
struct FilterCalls {
    std::vector<std::string> keys;
    // Counted from 1 over the whole test, not per run. With 2, the second setting is refused, and
    // the third and fourth go through.
    int refuseAt = 0;  // 0: none
    // Run sets this back to zero, while keys keeps growing from one run to the next.
    int commits = 0;
};

class HeardManipulator : public server::CDocumentManipulator {
public:
    HeardManipulator(std::shared_ptr<server::CDocumentDefinition> definition, std::shared_ptr<FilterCalls> calls)
        : CDocumentManipulator(std::move(definition)), calls_(std::move(calls)) {}
    void SetViewFilter(int32_t tree, const std::string& key, const std::shared_ptr<IServerObject>& filter,
                       int32_t reserved) override {
        // The key is noted before the refusal is decided, so a refused setting appears in the
        // record as well.
        calls_->keys.push_back(key);
        // The test is for equality, so a single call fails and a retry after it succeeds.
        if (static_cast<int>(calls_->keys.size()) == calls_->refuseAt) {
            server::Fail(server::failures::InvalidArgument, "refused on purpose");
        }
        // Reached only when the call is not refused; a refused filter therefore leaves the base
        // manipulator as it was.
        CDocumentManipulator::SetViewFilter(tree, key, filter, reserved);
    }
    void Commit() override {
        ++calls_->commits;
        CDocumentManipulator::Commit();
    }

private:
    std::shared_ptr<FilterCalls> calls_;
};

// A control whose set-up fails with the error number given.
class RefusingControl : public CFilterExpressionControl {
public:
    explicit RefusingControl(int32_t number) : number_(number) {}
    // Reports the failure through errorInfo and status instead of throwing, and leaves the editor
    // pointer as the caller passed it.
    void Initialize(const std::shared_ptr<IZEPRWDocument>&, const std::shared_ptr<IZEPRWDataset>&,
                    std::shared_ptr<IFilterExpressionEditor>&, ErrorInfoPtr& errorInfo, RWStatus& status) override {
        errorInfo = std::make_shared<rw::ErrorInfo>(number_, "control says no", "control");
        status = RWStatus::Failed;
    }

private:
    int32_t number_;
};

// The form holds the editing control inside a host control, so it is fetched in two steps. The
// cast is not checked: the hosted object must be a CFilterExpressionControl or derive from it. The
// reference is good only as long as the host keeps the object alive.
CFilterExpressionControl& FilterControlOf(CForm& form) {
    return *std::dynamic_pointer_cast<CFilterExpressionControl>(
        form.Get<CHostedControl>("ctlFilterExpression").Object());
}

// A loaded document whose first strip gets the grid/graphs a test adds; the server hears every
// view-filter setting.
class TemplateFilterForm : public test::LoadedDocument {
protected:
    void SetUp() override {
        // The dataset joins the definition before the document is loaded from it; tests later name
        // it as the data source of a grid/graph.
        banded.definition->OwnDatasets()->Add(sales, true);
        // The session shares the calls record with the fixture, which is how settings made deep
        // inside the dialog become visible to a test.
        face->Load(std::make_shared<test::HeardSessionOf<HeardManipulator, FilterCalls>>(session, calls),
                   banded.definition, false, errorInfo, status);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use layout
        // and strip without checking them.
        ASSERT_EQ(status, RWStatus::Done);
        layout = test::FirstOf<IZEPRWLayout>(QueryInterface<IZEPRWLayouts>(face->Layouts())->GetIterator());
        ASSERT_TRUE(layout);
        strip = test::FirstOf<IZEPRWSubsection>(layout->Subsections()->GetIterator());
        ASSERT_TRUE(strip);
    }

    // Adds to the given container, or to the first strip when none is given. The left edge moves
    // by 0.2 with each one made: the first lies at 0.1, the third at 0.5. The name is set as
    // given, so two may share one.
    std::shared_ptr<IZEPRWFieldGridGraph> AddGridGraph(const std::string& name,
                                                       std::shared_ptr<IZEPRWFields> into = nullptr) {
        const auto fields = into ? into : QueryInterface<IZEPRWFields>(strip->Fields());
        auto field = fields->Add(1, 0.1 + 0.2 * static_cast<double>(grids.size()), 0.1, 1.0, 1.0);
        field->SetName(name);
        auto gridGraph = QueryInterface<IZEPRWFieldGridGraph>(field->Special());
        // Kept in the order of making. The tests use the same index for the dialog's list, so
        // grids[1] is expected at list position 1.
        grids.push_back(gridGraph);
        return gridGraph;
    }
    // Gives the template a view filter on the server itself.
    void GiveFilter(IZEPRWFieldGridGraph& gridGraph, const std::string& text) {
        auto filter = std::make_shared<server::CFilterExpression>(builder.Server(), builder.Server()->NewObjectID());
        filter->Expression()->SetText(text);
        auto shown = std::dynamic_pointer_cast<server::CTemplate>(gridGraph.Template());
        // Only the filter is changed in this copy of the state, and the rest goes back as it was.
        // Setting the state directly bypasses the manipulator, so calls->keys shows nothing of it.
        auto state = shown->State();
        state.viewFilter = filter;
        shown->SetState(state);
    }
    // The text of the template's filter on the server; "-" for none.
    static std::string ServerFilter(IZEPRWFieldGridGraph& gridGraph) {
        const auto filter = QueryInterface<ITemplate>(gridGraph.Template())->ViewFilter();
        // The dash tells a template without a filter from one whose filter has an empty text.
        if (!filter) return "-";
        std::string text;
        filter->Expression()->GetText(true, 0, text);
        return text;
    }
    // One text for each grid/graph, in the order they were added, so an expected list reads like
    // the dialog's own list.
    std::vector<std::string> ServerFilters() {
        std::vector<std::string> texts;
        for (const auto& grid : grids) texts.push_back(ServerFilter(*grid));
        return texts;
    }
    // The key under which a send names this template, for comparison with calls->keys.
    std::string KeyOf(size_t grid) { return grids[grid]->TemplateNodeKey(); }

    // Makes a fresh form for each run, so nothing typed in an earlier run carries over. The steps
    // must already be queued, because LoadForm comes back only when the form is done. The tests
    // expect Done after OK, NotApplicable after Cancel or Close, and Failed when the form could
    // not be shown. The form stays in the fixture for inspection afterwards.
    RWStatus Run(bool readOnly = false) {
        form = std::make_shared<frmRWTemplateFilter>();
        calls->commits = 0;  // what the test's own set-up committed
        form->LoadForm(*document, readOnly, errorInfo, status);
        return status;
    }
    // The text is captured by value because the step runs later, inside Run, when the caller's
    // string may be gone.
    CScriptedFormPresenter& Type(const std::string& text) {
        return script->Inspect([text](CForm& shown) { FilterControlOf(shown).Type(text); });
    }
    // Notes the list's position and the text the control shows at this point of the script.
    CScriptedFormPresenter& Look() {
        return script->Inspect([this](CForm& shown) {
            seen.push_back(std::to_string(shown.Get<CComboBox>(kList).ListIndex()) + ":" +
                           FilterControlOf(shown).Text());
        });
    }
    // Queues the click and returns the script, so that further steps can follow for the case where
    // OK leaves the form open.
    CScriptedFormPresenter& OK() { return script->Click({"cmdAction", RWLibraryForm::kOK}); }
    // Two grid/graphs, each given a filter, the server refusing the second send.
    void EditBothWithTheSecondSendRefused() {
        AddGridGraph("First");
        AddGridGraph("Second");
        calls->refuseAt = 2;
        Type("A = 1").Choose(kList, 1);
        Type("B = 1");
    }

    std::shared_ptr<FilterCalls> calls = std::make_shared<FilterCalls>();
    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    // Takes the script when constructed, so it must be declared after it. Members are destroyed in
    // reverse order, so the scope also ends before the script goes.
    ScopedFormPresenter presenterScope{script};
    std::shared_ptr<IZEPRWLayout> layout;
    std::shared_ptr<IZEPRWSubsection> strip;
    std::vector<std::shared_ptr<IZEPRWFieldGridGraph>> grids;
    std::shared_ptr<frmRWTemplateFilter> form;
    // Grows with each Look; a test that runs the form several times has to clear it between runs.
    std::vector<std::string> seen;
};

TEST_F(TemplateFilterForm, ListsEveryGridGraphWithItsTemplateAndShowsTheSingleSelectedOneFirst) {
    const auto fields = QueryInterface<IZEPRWFields>(strip->Fields());
    // Lies in the same strip as the grid/graphs to show that other fields are left out of the
    // list, and serves below as the second field of a double selection.
    const auto text = fields->AddText("not listed", 3.0, 0.1, 1.0, 0.2);
    AddGridGraph("Sales")->SetDataSource(sales);
    AddGridGraph("Costs");
    auto stack = fields->AddPanelStack(4.0, 0.1, 1.5, 1.0);
    AddGridGraph("Inner", QueryInterface<IZEPRWFields>(stack->Panels()->Item(1)->Fields()));
    GiveFilter(*grids[1], "Year > 2000");
    auto selection = QueryInterface<IZEPRWSelection>(face->Selection());

    const struct {
        const char* selected;  // how the selection stands
        std::function<void()> select;
        // The list index expected at the start: that of the single selected grid/graph, or 0 when
        // the selection does not name exactly one.
        int32_t shown;
    } cases[] = {
        {"nothing", [&] { selection->SelectLayout(); }, 0},
        {"the second", [&] { selection->SelectField(grids[1]->FieldInfo(), false); }, 1},
        {"a grid/graph inside a panel", [&] { selection->SelectField(grids[2]->FieldInfo(), false); }, 2},
        {"two fields",
         [&] {
             selection->SelectField(grids[1]->FieldInfo(), false);
             selection->SelectField(text->FieldInfo(), true);
         },
         0},
    };
    for (const auto& c : cases) {
        // The selection has to stand before the form loads, since the first entry shown is derived
        // from it.
        c.select();
        seen.clear();
        Look().Close();
        EXPECT_EQ(Run(), RWStatus::NotApplicable) << c.selected;
        EXPECT_EQ(form->CurrentIndex(), c.shown) << c.selected;
        // Only the second grid/graph has a filter, so its round gives "1:Year > 2000", while the
        // others give a position with no text, such as "0:".
        EXPECT_THAT(seen, ElementsAre(std::to_string(c.shown) + ":" + (c.shown == 1 ? "Year > 2000" : "")))
            << c.selected;
    }
    // These checks read the form of the last round, whose entries are still there after it closed.
    ASSERT_EQ(form->EntryCount(), 3);
    const auto& first = form->Entries()[0];
    EXPECT_EQ(first.Name, "Sales");
    EXPECT_EQ(first.ID, grids[0]->FieldInfo()->ID());
    EXPECT_EQ(first.COMKey, grids[0]->FieldInfo()->COMKey());
    EXPECT_EQ(first.DataSourceID, sales->ID());
    // A grid/graph without a data source has an empty ID in its entry.
    EXPECT_EQ(form->Entries()[1].DataSourceID, "");
    EXPECT_EQ(form->Entries()[0].ViewFilter, nullptr);
    EXPECT_NE(form->Entries()[1].ViewFilter, nullptr);
    // Opening the dialog and closing it must leave the templates alone, even for the one whose
    // filter was shown.
    EXPECT_THAT(ServerFilters(), ElementsAre("-", "Year > 2000", "-"));
    EXPECT_EQ(calls->commits, 0);
}

TEST_F(TemplateFilterForm, TheControlGetsTheDatasetOfTheShownGridGraphOrNone) {
    AddGridGraph("Sales")->SetDataSource(sales);
    AddGridGraph("Costs");
    std::vector<bool> withDataset;
    const auto note = [&](CForm& shown) { withDataset.push_back(FilterControlOf(shown).Dataset() != nullptr); };
    // The note is taken before and after the switch. The second grid/graph has no data source, so
    // the control must then hold no dataset, not the one left from the first.
    script->Inspect(note).Choose(kList, 1).Inspect(note).Close();
    Run();
    EXPECT_THAT(withDataset, ElementsAre(true, false));
}

TEST_F(TemplateFilterForm, OfTwoGridGraphsOfTheSelectedNameTheFirstIsShown) {
    AddGridGraph("Twin");
    AddGridGraph("Other");
    AddGridGraph("Twin");
    // Makes sure the document really accepted the repeated name; had it been changed, the rest of
    // the test would prove nothing.
    ASSERT_EQ(grids[2]->FieldInfo()->Name(), "Twin");
    QueryInterface<IZEPRWSelection>(face->Selection())->SelectField(grids[2]->FieldInfo(), false);
    script->Close();
    Run();
    // The third grid/graph is the one selected, yet the first is shown: the match goes by name,
    // and the first hit in the list wins.
    EXPECT_EQ(form->CurrentIndex(), 0);
}

TEST_F(TemplateFilterForm, ChoosingTheShownEntryDoesNothingAndSwitchingKeepsEachEntrysEdit) {
    AddGridGraph("First");
    AddGridGraph("Second");
    GiveFilter(*grids[1], "B = 1");
    std::shared_ptr<IFilterExpressionEditor> editor;
    // The editor is kept before entry 0 is chosen a second time. Finding the same object
    // afterwards shows that the control was not set up again, which could have dropped text not
    // yet stored.
    script->Inspect([&](CForm&) { editor = form->FilterEditor(); }).Choose(kList, 0).Inspect([&](CForm&) {
        EXPECT_EQ(form->FilterEditor(), editor);  // no new set-up
    });
    Type("A = 1").Choose(kList, 1);
    Look();
    Type("B = 2").Choose(kList, 0);
    Look().Choose(kList, 1);
    Look().Click({"cmdAction", RWLibraryForm::kCancel});
    EXPECT_EQ(Run(), RWStatus::NotApplicable);
    // After the first switch the second entry shows its own filter, going back shows the "A = 1"
    // typed there, and the last switch shows "B = 2" in place of "B = 1".
    EXPECT_THAT(seen, ElementsAre("1:B = 1", "0:A = 1", "1:B = 2"));
    EXPECT_THAT(script->Failures(), IsEmpty());
}

TEST_F(TemplateFilterForm, ReadOnlyShowsOnlyCloseAndHelpAndSendsNothing) {
    AddGridGraph("Sales");
    GiveFilter(*grids[0], "A = 1");
    script->Inspect([&](CForm& shown) {
        std::vector<std::string> visible;
        // The three buttons form a control array, so they are addressed by name and index; only
        // the captions of visible ones are collected.
        for (int16_t button = 0; button < 3; ++button) {
            const auto& control = shown.Control("cmdAction", button);
            if (control.Visible()) visible.push_back(control.Caption());
        }
        EXPECT_THAT(visible, ElementsAre("Close", "Help"));
        EXPECT_EQ(shown.Caption(), "View Filter");
        // All six settings are off here, whereas a form that may edit has the last four on.
        EXPECT_EQ(FilterControlOf(shown).CurrentSettings(),
                  (CFilterExpressionControl::Settings{false, false, false, false, false, false}));
        // With editing switched off the control refuses typed text by throwing, so the filter
        // cannot change even in the working copy.
        EXPECT_THROW(FilterControlOf(shown).Type("A = 2"), RWError);
    });
    // The button that cancels in an editable form is the one captioned Close here, so both ways of
    // leaving share the same index.
    script->Click({"cmdAction", RWLibraryForm::kCancel});
    EXPECT_EQ(Run(true), RWStatus::NotApplicable);
    EXPECT_EQ(errorInfo, nullptr);
    EXPECT_THAT(ServerFilters(), ElementsAre("A = 1"));
    EXPECT_EQ(calls->keys.size(), 0u);
}

TEST_F(TemplateFilterForm, TheListSitsInItsFrameAndTheEditingControlIsSetUp) {
    AddGridGraph("Sales");
    script->Inspect([&](CForm& shown) {
        const auto& label = shown.Control("lblGridGraphs");
        const auto& list = shown.Control(kList);
        const auto& shape = shown.Control("shpGridGraphs");
        const auto& frame = shown.Control("fraGridGraphs");
        // The list starts 30 above and to the left of its frame and is 2400 wide, while the frame
        // is 2340 wide: 30 is cut off on either side. The shape is 2370 wide with the frame set in
        // by 15, so 15 of it shows all round. Changing one of these sizes means changing the
        // others with it.
        EXPECT_EQ(list.Left(), -30);
        EXPECT_EQ(list.Top(), -30);
        EXPECT_EQ(list.Width(), 2400);
        EXPECT_EQ(shape.Left(), label.Left() + label.Width() + 120);
        EXPECT_EQ(shape.Top(), label.Top() - 30);
        EXPECT_EQ(shape.Width(), 2370);
        EXPECT_EQ(shape.Height(), list.Height() - 30);
        EXPECT_EQ(frame.Left(), shape.Left() + 15);
        EXPECT_EQ(frame.Top(), shape.Top() + 15);
        EXPECT_EQ(frame.Width(), 2340);
        EXPECT_EQ(frame.Height(), list.Height() - 60);
        EXPECT_EQ(FilterControlOf(shown).CurrentSettings(),
                  (CFilterExpressionControl::Settings{false, false, true, true, true, true}));
        // Five controls and then the three buttons must number 0 to 7 without a gap, which fixes
        // the order in which Tab visits them.
        std::vector<int16_t> tabs;
        for (const char* name : {"lblGridGraphs", "fraGridGraphs", kList, "lblCondition", "ctlFilterExpression"})
            tabs.push_back(shown.Control(name).TabIndex());
        for (int16_t button = 0; button < 3; ++button) tabs.push_back(shown.Control("cmdAction", button).TabIndex());
        EXPECT_THAT(tabs, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
        EXPECT_EQ(shown.Control("cmdAction", 0).Caption(), "OK");
    });
    script->Close();
    Run();
}

TEST_F(TemplateFilterForm, OKSendsOnlyWhatChangedInOneBatchInListOrder) {
    AddGridGraph("Untouched");
    AddGridGraph("Blank");
    AddGridGraph("First");
    AddGridGraph("Second");
    GiveFilter(*grids[0], "Kept = 1");
    // The edits are made at positions 1, 3 and 2, on purpose not in list order, so that the order
    // of sending can be told from the order of typing.
    script->Choose(kList, 1);
    Type("   ").Choose(kList, 3);  // a new filter left without a root
    Type("Region = \"West\"").Choose(kList, 2);
    Type("Year > 2000");
    OK();
    EXPECT_EQ(Run(), RWStatus::Done);
    EXPECT_EQ(errorInfo, nullptr);
    // Position 2 comes before 3 although it was edited later. The untouched filter is not sent,
    // and neither is the blank one, which had no filter before and has none now.
    EXPECT_THAT(calls->keys, ElementsAre(KeyOf(2), KeyOf(3)));
    // Both settings go out in one batch, hence a single commit.
    EXPECT_EQ(calls->commits, 1);
    EXPECT_THAT(ServerFilters(), ElementsAre("Kept = 1", "-", "Year > 2000", "Region = \"West\""));
    EXPECT_FALSE(form->Loaded());  // OK unloads it
}

TEST_F(TemplateFilterForm, OKWithoutAnEditOpensNoBatch) {
    AddGridGraph("Sales");
    GiveFilter(*grids[0], "A = 1");
    // A change is judged by the resulting filter, not by whether the user typed, so this entry
    // counts as unedited.
    Type("A = 1");  // typed again as it was
    OK();
    EXPECT_EQ(Run(), RWStatus::Done);
    EXPECT_EQ(calls->keys.size(), 0u);
    EXPECT_EQ(calls->commits, 0);
    // No batch may be left open on the document, or later changes would land in it.
    EXPECT_TRUE(document->DocumentManipulator(false)->PendingID().empty());
}

TEST_F(TemplateFilterForm, AnEditedFilterIsSentOnOKAndCancelLeavesTheTemplateAsItWas) {
    AddGridGraph("Sales");
    AddGridGraph("Costs");
    GiveFilter(*grids[0], "A = 1");
    GiveFilter(*grids[1], "B = 1");
    // The switch stores the edit into the working copy; Cancel must not let it reach the template.
    Type("A = 2").Choose(kList, 1);
    Type("B = 2").Click({"cmdAction", RWLibraryForm::kCancel});
    EXPECT_EQ(Run(), RWStatus::NotApplicable);
    EXPECT_THAT(ServerFilters(), ElementsAre("A = 1", "B = 1"));

    // A new form reads the templates again, so the "B = 2" of the cancelled run is gone and only
    // the first entry differs.
    Type("A = 2");
    OK();
    EXPECT_EQ(Run(), RWStatus::Done);
    EXPECT_THAT(ServerFilters(), ElementsAre("A = 2", "B = 1"));
    // The keys cover both runs, so this single one also shows that the cancelled run sent nothing.
    EXPECT_THAT(calls->keys, ElementsAre(KeyOf(0)));
}

TEST_F(TemplateFilterForm, ARefusedSendCancelsTheBatchAndASecondOKSendsEveryChangeAgain) {
    EditBothWithTheSecondSendRefused();
    // The refused OK leaves the form open, so the script goes on. This look between the two clicks
    // sees the server after the batch was cancelled and before the second try.
    OK().Inspect([&](CForm&) {
        EXPECT_THAT(ServerFilters(), ElementsAre("-", "-"));  // the first went back with the batch
        EXPECT_TRUE(document->DocumentManipulator(false)->PendingID().empty());
    });
    OK();
    EXPECT_EQ(Run(), RWStatus::Done);
    EXPECT_THAT(reporter->Displayed(), ElementsAre(::testing::HasSubstr("refused on purpose")));
    // The refused try gives the first two keys and the second OK the last two. The first entry is
    // sent again because its earlier setting was lost with the batch.
    EXPECT_THAT(calls->keys, ElementsAre(KeyOf(0), KeyOf(1), KeyOf(0), KeyOf(1)));
    // The cancelled batch was not committed; only the second try was.
    EXPECT_EQ(calls->commits, 1);
    EXPECT_THAT(ServerFilters(), ElementsAre("A = 1", "B = 1"));
}

// Inside a batch the host opened, the send joins it; a refused send takes back what it sent
// before the refusal, so the host's accept gives the server none of it, as the send's own batch
// would have dropped it.
TEST_F(TemplateFilterForm, ARefusedSendInsideTheHostsBatchTakesBackWhatItSent) {
    EditBothWithTheSecondSendRefused();
    // OK fails and the form stays up, so the script has to close it for Run to come back.
    OK().Close();
    const auto manipulator = document->DocumentManipulator(false);
    std::string batch;
    // Opened before the form runs, so that the send finds a batch already pending and must not end
    // it.
    manipulator->EnableManipulator(batch, errorInfo, status);
    Run();
    // The host's batch is still the pending one: the failed send has neither committed nor
    // cancelled it.
    EXPECT_EQ(manipulator->PendingID(), batch);
    manipulator->AcceptPendingManipulations(batch, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    // Just the two sends are recorded, so the first was not taken back by a further view-filter
    // setting.
    EXPECT_THAT(calls->keys, ElementsAre(KeyOf(0), KeyOf(1)));
    EXPECT_THAT(ServerFilters(), ElementsAre("-", "-"));
}

TEST_F(TemplateFilterForm, AFailedStoreKeepsTheListOnTheEntryShown) {
    AddGridGraph("First");
    AddGridGraph("Second");
    Type("(A = 1").Choose(kList, 1);  // the editor refuses an open bracket
    Look();
    // The mended text can be stored, so this second choice goes through where the first put the
    // list back.
    Type("A = 1").Choose(kList, 1);
    Look();
    OK();
    EXPECT_EQ(Run(), RWStatus::Done);
    // After the failure the list is back at 0 and the faulty text is still in the control for the
    // user to mend. After the second try the list stands at 1, whose filter is empty.
    EXPECT_THAT(seen, ElementsAre("0:(A = 1", "1:"));
    EXPECT_EQ(reporter->Displayed().size(), 1u);
    EXPECT_THAT(ServerFilters(), ElementsAre("A = 1", "-"));
}

TEST_F(TemplateFilterForm, ADocumentWithoutGridGraphsFailsWithoutError) {
    // There is nothing to edit, so the form is not shown; the caller sees a failed status and no
    // error object. That is why no step is queued.
    EXPECT_EQ(Run(), RWStatus::Failed);
    EXPECT_EQ(errorInfo, nullptr);
    EXPECT_THAT(script->Shown(), IsEmpty());
}

TEST_F(TemplateFilterForm, AControlErrorIsShownUnlessItIsFatal) {
    AddGridGraph("Sales");
    int32_t number = 1004;
    // The factory captures number by reference, so changing the variable later changes the error
    // of the next control made. A control already made keeps its own copy.
    ScopedComponent control{clsid::FilterExpressionControl, [&] { return std::make_shared<RefusingControl>(number); }};
    // One click serves both runs: the first form opens in spite of the error and must be closed,
    // while the second does not open.
    script->Click({"cmdAction", RWLibraryForm::kCancel});
    EXPECT_EQ(Run(), RWStatus::NotApplicable);
    EXPECT_THAT(reporter->Displayed(), ElementsAre("control says no"));

    // From here on the control fails with the fatal number, which has to end the run and come back
    // in errorInfo.
    number = kFatalServerError;
    EXPECT_EQ(Run(), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), kFatalServerError);
    EXPECT_THAT(script->Shown(), ElementsAre("frmRWTemplateFilter"));  // the second never ran
}

TEST_F(TemplateFilterForm, F1OpensTopic29AndEscapeIsIgnored) {
    AddGridGraph("Sales");
    auto viewer = std::make_shared<CHelpViewer>();
    // The factory hands out this one viewer, so the requests made by the form can be read from it
    // after the run.
    ScopedComponent viewerComponent{clsid::HelpViewer, [&] { return viewer; }};
    // Escape goes first, so the form still being visible at the end shows that neither key closed
    // it.
    script->Key(CFormUser::KeyEscape).Key(CFormUser::KeyF1).Inspect([](CForm& shown) { EXPECT_TRUE(shown.Visible()); });
    Type("A = 1");
    OK();
    EXPECT_EQ(Run(), RWStatus::Done);
    ASSERT_EQ(viewer->Requests().size(), 1u);
    EXPECT_EQ(viewer->Requests()[0].topic, 29);
}

TEST_F(TemplateFilterForm, TheDefaultPointerIsShownWhileItRunsAndThePreviousOneComesBack) {
    auto pointer = CreateComponent<IMousePointer>(clsid::MousePointer);
    // A shape other than the default, so that setting the pointer and restoring it can be told
    // apart.
    pointer->SetPointer(mousepointer::Hourglass);
    EXPECT_EQ(Run(), RWStatus::Failed);  // no grid/graph
    // The pointer must come back on the failing path too, where the form was not shown.
    EXPECT_EQ(pointer->Pointer(), mousepointer::Hourglass);

    AddGridGraph("Sales");
    script->Inspect([&](CForm&) { EXPECT_EQ(pointer->Pointer(), mousepointer::Default); }).Close();
    EXPECT_EQ(Run(), RWStatus::NotApplicable);
    EXPECT_EQ(pointer->Pointer(), mousepointer::Hourglass);
    // Puts the default back, so that the hourglass does not outlast the test.
    pointer->SetPointer(mousepointer::Default);
}

TEST_F(TemplateFilterForm, TheDocumentRunsTheLibrarysOwnDialog) {
    AddGridGraph("Sales");
    // With no dialogs of a host in place, the document has to use the library's form, which the
    // scripted presenter then plays.
    ScopedDialogs libraryDialogs{nullptr};
    Type("A = 1");
    OK();
    // Goes through the document and not through Run, so the fixture's form stays empty and the
    // server's filter is the evidence that the dialog ran.
    EXPECT_EQ(face->ShowViewFilterDialog(false, errorInfo), RWStatus::Done);
    EXPECT_THAT(ServerFilters(), ElementsAre("A = 1"));
}

// The caller's document may go once the run is over: the form keeps no pointer to it, and a late
// call fails with 91 instead of reaching it.
TEST_F(TemplateFilterForm, TheFormLetsTheDocumentGoWhenItsRunEnds) {
    AddGridGraph("Sales");
    OK();
    ASSERT_EQ(Run(), RWStatus::Done);
    EXPECT_EQ(form->Document(), nullptr);
    ErrorInfoPtr late;
    // Starts as Done, so that the Failed checked below can come only from the late call.
    RWStatus lateStatus = RWStatus::Done;
    form->SaveModifiedExpressions(late, lateStatus);
    EXPECT_EQ(lateStatus, RWStatus::Failed);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Number(), errors::ObjectRequired);
}

}  // namespace
}  // namespace rw
