/*
 * Checks what a layout does when its detail dialog or its group-level dialog is asked for and
 * answered, with a scripted double answering in place of a window. A test selects a strip or names
 * a level, sets the scripted answer, runs the dialog through the fixture, then reads the model,
 * the undo captions and the notifications heard. All of these share the fixture's status,
 * errorInfo, recorder and undo manager, so traces of the preparation must be forgotten before the
 * dialog runs, or they would be counted as the dialog's own.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editing/CRWLayoutSelection.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "reportwriting/INameValueList.h"
#include "support/DialogDoubles.h"
#include "tracking/RWDocumentEvent.h"

namespace rw {
namespace {

using test::Layouts;
using test::ScriptedDialogs;

// Heard events carry plain integer ids, so the enum values are converted once here to compare
// directly with HeardIds().
constexpr int32_t kChangeGroupProps = static_cast<int32_t>(RWDocumentEvent::ChangeGroupProps);
constexpr int32_t kModifySections = static_cast<int32_t>(RWDocumentEvent::ModifySections);

// A document grouped by region, then city, with scripted dialogs; what loading it logged and
// notified is forgotten.
class LayoutDialogs : public Layouts {
protected:
    // Runs anew for each test. Fatal assertions cannot be used in a constructor, so a failed load
    // is recorded as a failure here but does not stop the lines that follow.
    LayoutDialogs() {
        sales->AddWorkingSetObject(region, "Region");
        sales->AddWorkingSetObject(city, "City");
        auto banded = builder.AddBandedDefinition("Grouped", {{region}, {city}});
        banded.definition->OwnDatasets()->Add(sales, true);
        EXPECT_TRUE(Load(banded.definition));
        layout = LayoutAt(1);
        // Levels are walked from the outside in: the first child is the region level, its child
        // the city level, and the body lies within both.
        outer = layout->Groups()->GetChild();
        inner = outer->Child();
        body = layout->Body();
        Forget();
    }
    // Leaves dialogs->asked and openGroups as they stand: a dialog shown earlier in the test still
    // counts, and an undo group left open still shows.
    void Forget() {
        recorder->heard.clear();
        services->manager->pushed.clear();
        services->manager->captions.clear();
        document->SetIsDirty(false);
    }
    // Selects the section's first strip, as strips count from 1. Forgetting comes last, so it also
    // drops whatever the test changed before selecting and clears the dirty flag.
    void Select(const std::shared_ptr<CRWSection>& section) {
        layout->Selection()->SelectSubsection(section->Subsections()->ItemByIndex(1), errorInfo, status);
        Forget();
    }
    // The layout answers through the shared status and errorInfo, so a test that wants the error
    // must read it before the next call that takes them.
    RWStatus DetailDialog(const std::string& caption = {}) {
        layout->ShowDetailPropertiesDialog(caption, errorInfo, status);
        return status;
    }
    RWStatus GroupDialog(const std::string& id, const std::function<void(RWGroupChoices&)>& edit = {}) {
        // Assigned on every call, even when empty, so that an edit from an earlier call cannot
        // leak into this one; without an edit the dialog answers with the settings it was shown.
        dialogs->editGroup = edit;
        layout->ShowGroupPropertiesDialog(id, "unused caption", errorInfo, status);
        return status;
    }
    std::vector<int32_t> HeardIds() {
        std::vector<int32_t> ids;
        for (const auto& heard : Heard()) ids.push_back(heard.id);
        return ids;
    }
    // The property ids of the last OnChangeGroupProps heard.
    std::vector<int32_t> ChangedProps() {
        // Takes the last event whatever its id, so the group change must be the last one heard,
        // and at least one event must have been heard.
        const auto props = QueryInterface<IPropertyIdList>(Heard().back().params->Item("Props").ToObject());
        std::vector<int32_t> ids;
        for (int32_t index = 1; index <= props->Count(); ++index) ids.push_back(props->Item(index));
        return ids;
    }
    void ExpectNothingLoggedOrHeard() {
        EXPECT_TRUE(services->manager->captions.empty());
        EXPECT_TRUE(services->manager->pushed.empty());
        EXPECT_TRUE(Heard().empty());
        EXPECT_EQ(services->manager->openGroups, 0);
    }

    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    // Must stay declared after dialogs: members are initialised in declaration order, and the
    // scope is built from that pointer.
    ScopedDialogs dialogsScope{dialogs};
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWGroup> outer;
    std::shared_ptr<CRWGroup> inner;
    std::shared_ptr<CRWBody> body;
};

// ---- Detail dialog ----

TEST_F(LayoutDialogs, TheDetailDialogOffersItselfOnlyForAStripOfADetailSection) {
    EXPECT_FALSE(layout->CanShowDetailPropertiesDialog());  // nothing selected
    const struct {
        std::shared_ptr<CRWSection> section;
        bool offered;
    } cases[] = {
        {document->PageHeader(), false}, {layout->ReportHeader(), false}, {outer->GroupHeader(), false},
        {inner->GroupFooter(), false},   {body->DetailHeader(), true},    {body->Detail(), true},
        {body->DetailFooter(), true},    {layout->ReportFooter(), false}, {document->PageFooter(), false},
    };
    for (const auto& c : cases) {
        Select(c.section);
        // The section type is printed so that a failure tells which row of the table it came from.
        EXPECT_EQ(layout->CanShowDetailPropertiesDialog(), c.offered) << static_cast<int>(c.section->SectionType());
    }
}

TEST_F(LayoutDialogs, WithoutASelectedDetailStripTheDetailDialogFailsShowingNothing) {
    EXPECT_EQ(DetailDialog(), RWStatus::Failed);
    // Selecting forgets the log and the events but not the dialogs asked, so the empty asked list
    // below speaks for both calls, the log checks for this second one.
    Select(outer->GroupHeader());
    EXPECT_EQ(DetailDialog(), RWStatus::Failed);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), errors::InvalidProcedureCall);
    EXPECT_TRUE(dialogs->asked.empty());
    ExpectNothingLoggedOrHeard();
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(LayoutDialogs, AnAppliedDetailDialogIsOneStepUnderItsCaptionAndMarksTheDocumentChanged) {
    const struct {
        std::string caption;
        std::string undoCaption;
    } cases[] = {{"", "Detail Properties"}, {"Repeat the header", "Repeat the header"}};
    for (const auto& c : cases) {
        // The first case leaves the flag on. Without this reset the second would choose what the
        // body already holds and get NotApplicable instead of Done. It precedes Select, which
        // forgets its traces.
        body->SetRepeatDetailHeader(false);
        Select(body->Detail());
        // The first value is side by side, the second the repeated header, as the checks below
        // show.
        dialogs->detailChoice = {false, true};
        EXPECT_EQ(DetailDialog(c.caption), RWStatus::Done);
        EXPECT_EQ(dialogs->asked.back().number, 0);  // both flags shown off
        EXPECT_TRUE(body->RepeatDetailHeader());
        EXPECT_FALSE(body->RenderChildrenHorizontally());
        EXPECT_EQ(services->manager->captions, std::vector<std::string>{c.undoCaption});
        EXPECT_EQ(services->manager->openGroups, 0);
        EXPECT_TRUE(document->IsDirty());
    }
}

TEST_F(LayoutDialogs, TheDetailDialogHandsRenderingSideBySideToTheDetailSections) {
    // The footer strip is selected on purpose: the choice belongs to the body, so it must reach
    // the detail section from any of the body's strips.
    Select(body->DetailFooter());
    dialogs->detailChoice = {true, true};
    EXPECT_EQ(DetailDialog(), RWStatus::Done);
    EXPECT_TRUE(body->RenderChildrenHorizontally());
    EXPECT_TRUE(body->Detail()->RenderHorizontally());
}

TEST_F(LayoutDialogs, AnUnchangedCancelledOrFailedDetailDialogChangesNothing) {
    const struct {
        RWStatus answer;
        RWStatus expected;
    } cases[] = {{RWStatus::Done, RWStatus::NotApplicable},
                 {RWStatus::NotApplicable, RWStatus::NotApplicable},
                 {RWStatus::Failed, RWStatus::Failed}};
    for (const auto& c : cases) {
        Select(body->Detail());
        const bool repeat = body->RepeatDetailHeader();
        dialogs->answer = c.answer;
        // Hands back what the body holds, side by side off and the header flag as just read, so
        // even an answer of Done has nothing to apply and becomes NotApplicable.
        dialogs->detailChoice = {false, repeat};
        EXPECT_EQ(DetailDialog(), c.expected);
        EXPECT_EQ(body->RepeatDetailHeader(), repeat);
        ExpectNothingLoggedOrHeard();
        EXPECT_FALSE(document->IsDirty());
    }
}

// The flags live in the model only, so undo is all that gives them back; the step is the
// dialog's own, not the one before it.
TEST_F(LayoutDialogs, UndoOfTheDetailDialogGivesTheBodysFlagsBack) {
    // Undo and Redo below have to change the model itself, which takes the library's own replay;
    // the null selects it for this scope.
    ScopedUndoReplay modelReplay{nullptr};
    // An earlier change for the undo to leave alone: if Undo(1) reached past the dialog's step,
    // this value would not still be 1 afterwards.
    outer->SetKeepGroupTogether(1);
    const std::string before = DocumentXml(*document);
    const int32_t steps = UndoLog().UndoCount();
    Select(body->Detail());
    dialogs->detailChoice = {true, false};  // side by side, the header not repeated after all
    ASSERT_EQ(DetailDialog(), RWStatus::Done);
    EXPECT_TRUE(body->RenderChildrenHorizontally());
    // Side by side chosen in the group dialog turns the repeated header on; here the dialog's
    // explicit false must win, and again after the redo.
    EXPECT_FALSE(body->RepeatDetailHeader());
    EXPECT_EQ(UndoLog().UndoCount(), steps + 1);
    UndoLog().Undo(1);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(outer->KeepGroupTogether(), 1);
    UndoLog().Redo(1);
    EXPECT_TRUE(body->RenderChildrenHorizontally());
    EXPECT_FALSE(body->RepeatDetailHeader());
}

// ---- Group-level dialog ----

// Side by side on the innermost level reaches the body, which also repeats its header; undo
// gives back all three.
TEST_F(LayoutDialogs, UndoOfTheGroupDialogGivesTheBodyBackWithTheLevel) {
    ScopedUndoReplay modelReplay{nullptr};
    const std::string before = DocumentXml(*document);
    ASSERT_EQ(GroupDialog(inner->ID(), [](RWGroupChoices& c) { c.renderChildrenHorizontally = true; }),
              RWStatus::Done);
    EXPECT_TRUE(body->RenderChildrenHorizontally());
    EXPECT_TRUE(body->RepeatDetailHeader());
    // A single undo has to be enough, so the body's two flags must sit in the same step as the
    // level's own.
    UndoLog().Undo(1);
    EXPECT_EQ(DocumentXml(*document), before);
    UndoLog().Redo(1);
    EXPECT_TRUE(inner->RenderChildrenHorizontally());
    EXPECT_TRUE(body->RenderChildrenHorizontally());
    EXPECT_TRUE(body->RepeatDetailHeader());
}

TEST_F(LayoutDialogs, TheGroupDialogShowsTheLevelAndItsParentsPageByStyle) {
    outer->SetPageByStyle(2);
    Forget();
    // Cancelled, so both dialogs only display and the second sees an unchanged document.
    dialogs->answer = RWStatus::NotApplicable;
    EXPECT_EQ(GroupDialog(outer->ID()), RWStatus::NotApplicable);
    EXPECT_EQ(dialogs->asked.back().number, 1);  // the outermost level
    EXPECT_EQ(dialogs->asked.back().caption, "Region");
    // Built from the level's name; the caption handed in by GroupDialog does not appear.
    EXPECT_EQ(dialogs->windowCaption, "Properties of Region");
    EXPECT_EQ(dialogs->groupShown.pageByStyle, 2);
    EXPECT_TRUE(dialogs->groupShown.showHeader);
    EXPECT_TRUE(dialogs->groupShown.showFooter);
    EXPECT_EQ(GroupDialog(inner->ID()), RWStatus::NotApplicable);
    EXPECT_EQ(dialogs->asked.back().number, 2);
    EXPECT_EQ(dialogs->asked.back().caption, "City");
}

TEST_F(LayoutDialogs, OnlyPageByStyleChangedIsOneStepAndOneNotificationOfIt) {
    EXPECT_EQ(GroupDialog(inner->ID(), [](RWGroupChoices& c) { c.pageByStyle = 2; }), RWStatus::Done);
    EXPECT_EQ(inner->PageByStyle(), 2);
    EXPECT_EQ(services->manager->captions, std::vector<std::string>{"Group Properties: City"});
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(HeardIds(), std::vector<int32_t>{kChangeGroupProps});
    EXPECT_EQ(Heard().back().params->Item("ID").ToString(), inner->ID());
    // Page-by style is the only setting changed, so 102 is the id it is listed under.
    EXPECT_EQ(ChangedProps(), std::vector<int32_t>{102});
}

TEST_F(LayoutDialogs, EveryChangedSettingIsListedInItsOrder) {
    EXPECT_EQ(GroupDialog(outer->ID(),
                          [](RWGroupChoices& c) {
                              c.restartPageNumbering = true;
                              c.keepGroupTogether = 1;
                              c.pageBreakBetweenGroups = true;
                          }),
              RWStatus::Done);
    EXPECT_EQ(outer->KeepGroupTogether(), 1);
    EXPECT_TRUE(outer->PageBreakBetweenGroups());
    EXPECT_TRUE(outer->RestartPageNumbering());
    EXPECT_EQ(HeardIds(), std::vector<int32_t>{kChangeGroupProps});
    // The ids come in ascending order, whatever order the edit assigned the settings in.
    EXPECT_EQ(ChangedProps(), (std::vector<int32_t>{69, 101, 112}));
    EXPECT_EQ(services->manager->captions.size(), 1u);
}

TEST_F(LayoutDialogs, HidingTheFooterResetsTheLayoutAndTellsOfTheSectionsOnce) {
    const int32_t strips = layout->Subsections()->Count();
    EXPECT_EQ(GroupDialog(inner->ID(), [](RWGroupChoices& c) { c.showFooter = false; }), RWStatus::Done);
    EXPECT_FALSE(inner->GroupFooter()->Visible());
    EXPECT_TRUE(inner->GroupHeader()->Visible());
    EXPECT_LT(layout->Subsections()->Count(), strips);  // the hidden footer's strip left the list
    // The order matters: the sections are told of first and the group change last, which is also
    // what ChangedProps() relies on.
    EXPECT_EQ(HeardIds(), (std::vector<int32_t>{kModifySections, kChangeGroupProps}));
    // Visibility is not among the listed properties, so the group event still comes but with an
    // empty list.
    EXPECT_TRUE(ChangedProps().empty());
    EXPECT_EQ(services->manager->captions, std::vector<std::string>{"Group Properties: City"});
    EXPECT_EQ(services->manager->openGroups, 0);
}

TEST_F(LayoutDialogs, AnUnchangedOrCancelledGroupDialogChangesNothing) {
    // Done goes first: its pass stores style 3, and the final check finds that value still there
    // after the cancelled pass.
    for (const auto answer : {RWStatus::Done, RWStatus::NotApplicable}) {
        dialogs->answer = answer;
        EXPECT_EQ(GroupDialog(outer->ID(), [](RWGroupChoices& c) { c.pageByStyle = 3; }),
                  answer == RWStatus::Done ? RWStatus::Done : RWStatus::NotApplicable);
        if (answer == RWStatus::Done) {
            // OK on what the level already holds.
            Forget();
            // No edit is passed, so the answer equals what was shown, style 3 included, and
            // nothing is applied.
            EXPECT_EQ(GroupDialog(outer->ID()), RWStatus::NotApplicable);
        }
        ExpectNothingLoggedOrHeard();
    }
    EXPECT_EQ(outer->PageByStyle(), 3);
}

TEST_F(LayoutDialogs, AGroupDialogForNoLevelOfThisLayoutFailsShowingNothing) {
    // The body's id belongs to a real object of this layout, but one that is not a group level, so
    // it must fail like an unknown or empty id.
    for (const std::string& id : {std::string("no such level"), body->ID(), std::string()}) {
        EXPECT_EQ(GroupDialog(id, [](RWGroupChoices& c) { c.pageByStyle = 3; }), RWStatus::Failed) << id;
        EXPECT_NE(errorInfo, nullptr);
    }
    EXPECT_TRUE(dialogs->asked.empty());
    ExpectNothingLoggedOrHeard();
}

TEST_F(LayoutDialogs, AGroupDialogThatFailsPartWayGivesBackTheLockAndTheUndoGroup) {
    const int32_t style = inner->PageByStyle();
    inner->SetCOMKey("no such node");  // the server refuses the page-by style
    EXPECT_EQ(GroupDialog(inner->ID(),
                          [&](RWGroupChoices& c) {
                              c.keepGroupTogether = 1;
                              // One more than the current style, so the value is sure to differ
                              // and the refused change is really attempted.
                              c.pageByStyle = style + 1;
                          }),
              RWStatus::Failed);
    EXPECT_NE(errorInfo, nullptr);
    EXPECT_EQ(inner->PageByStyle(), style);
    EXPECT_EQ(services->manager->openGroups, 0);
    // Checked before the probe below, so that the one event heard afterwards can only be the
    // probe's.
    EXPECT_TRUE(Heard().empty());
    ErrorInfoPtr ignored;
    // Notifies directly, outside any dialog: a registry still locked by the failed dialog would
    // not pass this on to the recorder.
    Observers().OnModifySections(ignored, status);
    EXPECT_EQ(HeardIds(), std::vector<int32_t>{kModifySections});  // the registry is unlocked
}

}  // namespace
}  // namespace rw
