/*
 * Drives the applies of seven report dialogs against a session that can refuse one chosen server
 * call, and compares the document before and after. A test hands a Case to FailEachCall, which
 * builds a document with Fresh, prepares it, takes a snapshot, arms the refusal and runs the
 * apply, raising the refused call by one each round until a round ends with none refused. The
 * helpers named after the dialogs put the user's choices in place first and then open the dialog,
 * since the scripted parts answer while it is shown. The call counter, the scripted answers, the
 * current document and the last error are shared through the fixture.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/forms/frmRWTemplateFilter.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "dialogs/modRWSortingDlg.h"
#include "editing/SelectionFixture.h"
#include "hyperlinks/modRWHyperlink.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "data/CRWSort.h"
#include "layout/CRWGroups.h"
#include "platform/dialogs/CFilterExpressionControl.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/dialogs/CSortingEditor.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormServices.h"
#include "reportwriting/ISortingEditor.h"
#include "support/RefusingManipulator.h"
#include "support/ScriptedPropertiesDialog.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

// The applies of the dialogs, failed at each server call they make in turn, on their own and
// inside a batch the host accepts afterwards: a refusal answers 3 with the server's error and
// leaves the document's XML and its undo log as they were; an apply that stands is one undo step.
namespace rw {
namespace {

using namespace server;

constexpr int32_t kPaperTypeItem = 72;

// The refusing session and the fixture hold the same calls object, so arming it here affects what
// the code under test meets at the server. The region, city, county and revenue objects live as
// long as the fixture, while the document and its definition are replaced for each round.
class FailedDialogApplies : public test::Selecting {
protected:
    // Both functions run after Fresh has replaced the document, so they must look up groups,
    // fields and selections when called and not when the Case is built. What prepare does belongs
    // to the state a refused apply must leave, because the snapshot is taken after it.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<RWStatus()> run;
        // The undo steps an apply that stands adds: a view filter is the server's alone.
        int32_t steps = 1;
        // What a refused apply answers: the view-filter dialog shows the refusal and stays open
        // for another try, so the user closes it (2).
        RWStatus refusedAnswer = RWStatus::Failed;
    };

    // The session is wrapped here, before a test builds its first document.
    FailedDialogApplies() {
        session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls);
        for (const auto& object : {region, city, county}) sales->AddWorkingSetObject(object, object->Name());
        revenue->SetSubtype(1024);
        sales->AddWorkingSetObject(revenue, "Revenue");
    }

    // Runs the apply once for each server call it makes, on a new document each time, with that
    // call refused, and once with none refused.
    void FailEachCall(const Case& apply, bool inBatch) {
        // The number of calls an apply makes need not be known beforehand. With three calls and no
        // retry, rounds 1 to 3 each refuse one, and round 4 sees only three calls made, counts as
        // not refused and ends the loop.
        for (int refuse = 1;; ++refuse) {
            SCOPED_TRACE(std::string(apply.name) + (inBatch ? " in a batch" : "") + ", call " +
                         std::to_string(refuse) + " refused");
            Fresh();
            apply.prepare();
            std::string why;
            const std::string before = test::XmlOfDocument(*document, why);
            // Taken after prepare and before the batch is opened, so these counts and the XML
            // describe the same moment.
            const std::pair<int32_t, int32_t> steps = Steps();
            std::string batch;
            if (inBatch) Manipulator().EnableManipulator(batch, errorInfo, status);
            // Cleared so that the description checked below can only come from this run.
            errorInfo = nullptr;
            calls->Start(refuse);
            const RWStatus ran = apply.run();
            // Fewer calls made than the number armed means the refusal was never reached. Both
            // flags are read before Start is called again, because they describe the run just
            // finished.
            const bool refused = calls->made >= refuse;
            const bool retried = calls->RefusedACommit();  // asked once more, the edit stands
            // Disarmed here because accepting the batch and comparing with the server belong to
            // the checks and must not meet the refusal.
            calls->Start(0);
            // A refused commit that was retried counts as success, so such a round is held to the
            // same expectations as one with no refusal.
            if (refused && !retried) {
                EXPECT_EQ(ran, apply.refusedAnswer);
                if (apply.refusedAnswer == RWStatus::Failed) {
                    EXPECT_EQ(errorInfo ? errorInfo->Description() : "", "refused on purpose");
                } else {
                    // With a refused answer other than Failed, the error is looked for in the last
                    // message shown to the user instead of in errorInfo.
                    const auto& shown = reporter->Displayed();
                    EXPECT_TRUE(!shown.empty() && shown.back().find("refused on purpose") != std::string::npos);
                }
                // Compared while the batch is still open, so a refused apply may not leave a
                // half-made edit for the later accept to carry along.
                EXPECT_EQ(test::XmlOfDocument(*document, why), before);
                EXPECT_EQ(Steps(), steps);
            } else {
                EXPECT_EQ(ran, RWStatus::Done);
                // A new edit also empties the redo log. Starting from the one undo and one redo
                // step that Fresh leaves, an apply worth one step ends at two and zero.
                EXPECT_EQ(Steps(), std::make_pair(steps.first + apply.steps, 0));
            }
            // The accept must succeed after a refused apply as well as after one that stands, so a
            // refusal may not spoil the batch around it.
            if (inBatch) {
                Manipulator().AcceptPendingManipulations(batch, errorInfo, status);
                EXPECT_EQ(status, RWStatus::Done);
            }
            // Checked in both branches and after the accept, so document and server have to agree
            // even where an edit was taken back.
            EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
            // The only way out of the loop. A refused round goes on to the next call even when the
            // retry let the edit stand.
            if (!refused) return;
        }
    }
    // A new document grouped by region, city and county on sales, with one step to undo and one
    // to redo, nothing selected.
    void Fresh() {
        // A new definition as well as a new document, so edits from an earlier round cannot reach
        // this one through the server side.
        banded = builder.AddBandedDefinition("Edited", {{region}, {city}, {county}});
        banded.definition->OwnDatasets()->Add(sales, true);
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        // GoogleTest runs SetUp once per test, but the document has just been replaced, so the
        // selection fixture has to be set up again for it.
        Selecting::SetUp();
        AddText(*header);
        AddText(*header);
        // Leaves one of the two texts undone. Without a step to redo, the checks could not show
        // whether a refused apply keeps the redo log.
        document->UndoStack()->Undo(1);
    }
    CRWDocumentManipulator& Manipulator() { return *document->DocumentManipulator(false); }
    std::pair<int32_t, int32_t> Steps() {
        return {document->UndoStack()->UndoCount(), document->UndoStack()->RedoCount()};
    }
    // Lists the levels from the outermost inwards by following Child() until it is null. On a
    // document from Fresh, front() is the region level and back() the county level.
    std::vector<std::shared_ptr<CRWGroup>> Chain() {
        std::vector<std::shared_ptr<CRWGroup>> chain;
        for (auto level = layout->Groups()->GetChild(); level; level = level->Child()) chain.push_back(level);
        return chain;
    }
    // The edit is stored before the dialog is opened, because it is applied to the choices during
    // the call. The answer comes back through the fixture's status.
    RWStatus GroupDialog(const std::shared_ptr<CRWGroup>& level, std::function<void(RWGroupChoices&)> edit) {
        dialogs->editGroup = std::move(edit);
        layout->ShowGroupPropertiesDialog(level->ID(), "", errorInfo, status);
        return status;
    }
    RWStatus DetailDialog(bool horizontal, bool repeat) {
        selection->SelectSubsection(detail, errorInfo, status);
        dialogs->detailChoice = {horizontal, repeat};
        layout->ShowDetailPropertiesDialog("", errorInfo, status);
        return status;
    }
    // The user's function is moved into the script, which therefore stays usable after this
    // helper's own argument is gone.
    RWStatus PageSetup(std::function<void(CPropertiesDialog&)> user) {
        properties.script = [user = std::move(user)](CPropertiesDialog& dialog, int32_t&,
                                                     std::shared_ptr<ICallContext>&) {
            user(dialog);
            return 1;
        };
        return RWShowPropertiesDialog(*document, {}, RWPropertiesDialogMode::PageSetup, errorInfo);
    }
    // The answer is only stored here; the registered sorting editor copies it out when the dialog
    // asks. A nullopt part carries no list, which is different from passing an empty one.
    RWStatus Sorting(std::optional<std::vector<SortingChoice>> details,
                     std::optional<std::vector<SortingChoice>> groupBy) {
        sortingAnswer = {std::move(details), std::move(groupBy)};
        return RWShowSortingDialog(*document, *layout, "", errorInfo);
    }
    RWStatus Hyperlink(RWHyperlinkProperties chosen) {
        dialogs->hyperlinkChoice = std::move(chosen);
        return ShowHyperlinkEditor(*document, *layout, errorInfo);
    }
    // The view-filter dialog with the filter of the first grid/graph typed in and sent.
    RWStatus ViewFilter(const std::string& text) {
        // The script must be complete before LoadForm, which shows the form. The text is captured
        // by value because the function runs later than the line that creates it.
        forms->Inspect([text](CForm& shown) {
                 std::dynamic_pointer_cast<CFilterExpressionControl>(
                     shown.Get<CHostedControl>("ctlFilterExpression").Object())
                     ->Type(text);
             })
            .Click({"cmdAction", RWLibraryForm::kOK});
        auto form = std::make_shared<frmRWTemplateFilter>();
        form->LoadForm(*document, false, errorInfo, status);
        return status;
    }
    void AddGridGraph() {
        int32_t row = -1;
        EXPECT_EQ(detail->Fields()->AddGridGraph(1, 1, 3, 2, row, errorInfo), RWStatus::Done);
    }

    std::shared_ptr<test::ServerCalls> calls = std::make_shared<test::ServerCalls>();
    std::shared_ptr<CAttribute> city = builder.AddAttribute("City");
    std::shared_ptr<CAttribute> county = builder.AddAttribute("County");
    std::shared_ptr<CServerObject> revenue = builder.AddObject(kTypeMetric, "Revenue");
    test::ScriptedPropertiesDialog properties;
    SortingAnswer sortingAnswer;
    // Stands in for the sorting editor while the fixture lives. It reads sortingAnswer through the
    // fixture at the time of the call, so one registration serves all the answers the tests set.
    ScopedComponent sortingEditor{clsid::SortingEditor, [this] {
                                      return std::make_shared<CSortingEditor>(
                                          [this](ISortingEditorList&, SortingAnswer& answer, ErrorInfoPtr&) {
                                              answer = sortingAnswer;
                                              return 1;
                                          });
                                  }};
    std::shared_ptr<CScriptedFormPresenter> forms = std::make_shared<CScriptedFormPresenter>();
    // Must stay below forms, since members are initialized in the order of their declaration and
    // this one takes the presenter.
    ScopedFormPresenter formsScope{forms};
};

TEST_F(FailedDialogApplies, ARefusedApplyChangesNothingAndOneThatStandsIsOneStep) {
    using Choices = std::vector<SortingChoice>;
    // Chain(), AddText and Select are called inside the functions, so they reach the document of
    // the current round. A level or field looked up while the table is built would belong to a
    // document that Fresh later replaces.
    const Case cases[] = {
        {"the sorting dialog's details", [] {},
         [&] { return Sorting(Choices{SortingChoice::By(revenue->ID(), "DEFAULT", false)}, std::nullopt); }},
        {"the group dialog's page-by style", [] {},
         [&] {
             return GroupDialog(Chain().front(), [](RWGroupChoices& chosen) {
                 chosen.pageByStyle = 2;
                 chosen.keepGroupTogether = 1;
             });
         }},
        {"the group dialog's side by side", [] {},
         [&] {
             return GroupDialog(Chain().back(), [](RWGroupChoices& chosen) {
                 chosen.renderChildrenHorizontally = true;
                 chosen.pageBreakBetweenGroups = true;
             });
         }},
        {"the detail dialog", [] {}, [&] { return DetailDialog(true, true); }},
        {"the page setup dialog's paper", [] {},
         [&] {
             return PageSetup([](CPropertiesDialog& dialog) {
                 dialog.Shown(kPaperTypeItem)->Choose(propertiesitemstate::Value, 9);
             });
         }},
        {"the hyperlink editor", [&] { Select({AddText(*detail)}); },
         [&] { return Hyperlink({"http://example.test/b", "", true, true, "Bee"}); }},
        {"the view filter", [&] { AddGridGraph(); }, [&] { return ViewFilter("A = 1"); }, 0, RWStatus::NotApplicable},
    };
    // Seven applies, each alone and in a batch, make fourteen passes through the call-by-call
    // loop.
    for (const Case& apply : cases) {
        for (const bool inBatch : {false, true}) FailEachCall(apply, inBatch);
    }
}

// The group-by part's changes are one step with the details', and undo gives the levels' sorts
// back; a group-by part that fails once the details were written takes the details back.
TEST_F(FailedDialogApplies, TheSortingDialogsGroupByLevelsAreUndoneAndFailWhole) {
    using Choices = std::vector<SortingChoice>;
    const Case apply{"the sorting dialog's group-by levels", [] {},
                     [&] {
                         return Sorting(std::nullopt, Choices{SortingChoice::By(city->ID(), "DEFAULT", false),
                                                              SortingChoice::By(county->ID(), "DEFAULT", false)});
                     }};
    // The last round is one where the apply stood, so the document left for the steps below
    // already has city and county sorted.
    FailEachCall(apply, false);
    std::string why;
    const std::string before = test::XmlOfDocument(*document, why);
    // Passes false for the direction, so a region sort that is no longer ascending shows that the
    // choice reached the level.
    ASSERT_EQ(Sorting(std::nullopt, Choices{SortingChoice::By(region->ID(), "DEFAULT", false)}), RWStatus::Done);
    EXPECT_FALSE(Chain().front()->Units()->ItemByIndex(1)->Sort()->Ascending());
    document->UndoStack()->Undo(1);
    EXPECT_EQ(test::XmlOfDocument(*document, why), before);
    document->UndoStack()->Redo(1);
    // The levels are fetched again after the redo, so the check reads the current sort and not an
    // object kept from before the undo.
    EXPECT_FALSE(Chain().front()->Units()->ItemByIndex(1)->Sort()->Ascending());

    const std::string redone = test::XmlOfDocument(*document, why);
    const auto steps = Steps();
    // The details are valid, while the group-by part names a form that is not offered. No server
    // call is armed to fail here, so the failure comes from the choice itself, and the XML and
    // both step counts must match those after the redo.
    EXPECT_EQ(Sorting(Choices{SortingChoice::By(revenue->ID(), "DEFAULT", false)},
                      Choices{SortingChoice::By(region->ID(), "NOT OFFERED")}),
              RWStatus::Failed);
    EXPECT_EQ(test::XmlOfDocument(*document, why), redone);
    EXPECT_EQ(Steps(), steps);
}

}  // namespace
}  // namespace rw
