/*
 * Tests for the face a layout hands to its host: which parts it returns, how it changes the
 * default dataset, and how its dialog members answer. One fixture loads a grouped document and
 * keeps both the layout and its face, so a test can act through one and check through the other.
 * Dialogs are replaced in two ways: scripted doubles installed through the fixture, and components
 * registered under a class ID for the length of a test. Dialog members report failure through a
 * status and an error object, while several other members throw ComError, and the tests hold the
 * two styles apart.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupFace.h"
#include "layout/CRWGroups.h"
#include "layout/CRWGroupsFace.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayoutSectionsFace.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayoutSubsectionsFace.h"
#include "layout/CRWSectionFace.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsectionFace.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/dialogs/CSortingEditor.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IZEPRWDataset.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/IZEPRWSection.h"
#include "support/DialogDoubles.h"

namespace rw {
namespace {

using test::Layouts;
using test::ScriptedDialogs;

// A document grouped by region with Sales (its default) and Stock, seen through its layout's face.
class LayoutFace : public Layouts {
protected:
    // The order matters: the definition must have its grouping and both datasets before it is
    // loaded, and the layout, its face and the level can be fetched only from the loaded document.
    // Layouts are counted from 1. The level is the child of the groups root, here the one grouped
    // by Region.
    LayoutFace() {
        sales->AddWorkingSetObject(region, "Region");
        definition = builder.AddBandedDefinition("Grouped", {{region}}).definition;
        definition->OwnDatasets()->Add(sales, true);
        definition->OwnDatasets()->Add(stock, false);
        // An ASSERT macro returns from its function, which GoogleTest does not support in a
        // constructor, so the load is checked with EXPECT.
        EXPECT_TRUE(Load(definition));
        layout = LayoutAt(1);
        host = layout->Face();
        level = layout->Groups()->GetChild();
    }
    // Picks the first subsection of the detail section, as whether the detail dialog is offered
    // depends on the current selection.
    void SelectDetail() {
        layout->Selection()->SelectSubsection(layout->Body()->Detail()->Subsections()->ItemByIndex(1), errorInfo, status);
    }
    // Installs scripted dialogs for the rest of the test.
    ScriptedDialogs& Dialogs() {
        // Installed on first use, so a test that doesn't call this runs without scripted dialogs.
        // Later calls return the same object and keep the script already set on it.
        if (!dialogsScope) dialogsScope = std::make_unique<ScopedDialogs>(dialogs);
        return *dialogs;
    }

    // Kept after loading so that a test can load a second, independent document from it.
    std::shared_ptr<server::CDocumentDefinition> definition;
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<IZEPRWLayout> host;
    std::shared_ptr<CRWGroup> level;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    // Declared after the dialogs it installs, so it is destroyed before the fixture's own pointer
    // to them.
    std::unique_ptr<ScopedDialogs> dialogsScope;
    // The user agrees to lose the levels a new default dataset cannot hold.
    ScopedComponent messageBox{clsid::MessageBox, [] {
                                   return std::make_shared<CMessageBox>(
                                       [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                               }};
};

// The dialog members, each called through the face.
struct DialogCall {
    // Names the member in failure messages and is also compared as text to choose the expected
    // result, so renaming an entry means changing those comparisons too.
    const char* member;
    std::function<RWStatus(IZEPRWLayout&, const std::string& groupID, ErrorInfoPtr&)> call;
};

// Two tests loop over this table. A new entry is expected to fail with ObjectRequired in both,
// unless the test without installed dialogs names it as an exception. The group ID is used by
// ShowGroupPropertiesDialog and ignored by the rest.
const DialogCall kDialogCalls[] = {
    {"ShowDetailPropertiesDialog", [](IZEPRWLayout& f, const std::string&, ErrorInfoPtr& e) { return f.ShowDetailPropertiesDialog(e); }},
    {"ShowGroupPropertiesDialog", [](IZEPRWLayout& f, const std::string& g, ErrorInfoPtr& e) { return f.ShowGroupPropertiesDialog(g, e); }},
    {"ShowHTMLEditor", [](IZEPRWLayout& f, const std::string&, ErrorInfoPtr& e) { return f.ShowHTMLEditor(e); }},
    {"ShowHyperlinkEditor", [](IZEPRWLayout& f, const std::string&, ErrorInfoPtr& e) { return f.ShowHyperlinkEditor(e); }},
    {"ShowHyperlinkEditor2",
     [](IZEPRWLayout& f, const std::string&, ErrorInfoPtr& e) {
         // Throwaway in/out arguments: the loops look at the status and the error, not at the
         // values handed back.
         std::string a, b, c;
         bool x = false, y = false;
         return f.ShowHyperlinkEditor2(a, b, x, y, c, e);
     }},
    {"ShowPageSetupDialog", [](IZEPRWLayout& f, const std::string&, ErrorInfoPtr& e) { return f.ShowPageSetupDialog("", e); }},
    {"ShowSectionsDialog", [](IZEPRWLayout& f, const std::string&, ErrorInfoPtr& e) { return f.ShowSectionsDialog("", e); }},
    {"ShowSelectorDialog", [](IZEPRWLayout& f, const std::string&, ErrorInfoPtr& e) { return f.ShowSelectorDialog("", e); }},
    {"ShowSortingDialog", [](IZEPRWLayout& f, const std::string&, ErrorInfoPtr& e) { return f.ShowSortingDialog("", e); }},
};

// These three share the component registered as clsid::PropertiesDialog, so scripted dialogs do
// not stand in for them.
bool IsPropertiesDialog(const std::string& member) {
    return member == "ShowPageSetupDialog" || member == "ShowSectionsDialog" || member == "ShowSelectorDialog";
}

TEST_F(LayoutFace, TheFaceIsOneObjectAnsweringTheLayoutsOwnParts) {
    // Shared pointers compare by address, so this and the part checks below demand the same
    // object, not merely an equal one.
    EXPECT_EQ(host, layout->Face());
    const auto object = std::dynamic_pointer_cast<IZEPRWObject>(host);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Type(), ZEPRWObjectType::Layout);
    EXPECT_EQ(object->ID(), layout->ID());
    EXPECT_EQ(layout->ObjectType(), RWObjectType::Layout);
    EXPECT_FALSE(host->HasInvalidObjects());
    EXPECT_FALSE(host->CanShowHyperlinkEditor());
    EXPECT_EQ(host->GetAutoTextFromCode(5), "{&PAGE}");
    // A code without a text of its own still gets the braces and ampersand, with nothing between:
    // 5 gives {&PAGE}, 42 gives {&}.
    EXPECT_EQ(host->GetAutoTextFromCode(42), "{&}");
    EXPECT_EQ(host->Groups(), layout->Groups()->Face());
    EXPECT_EQ(host->PageHeader(), layout->PageHeader()->Face());
    EXPECT_EQ(host->PageFooter(), layout->PageFooter()->Face());
    EXPECT_EQ(host->Sections(), layout->Sections()->Face());
    EXPECT_EQ(host->Subsections(), layout->Subsections()->Face());
    ASSERT_NE(host->Properties(), nullptr);
    // Asking twice must give one object, not a new one for each call.
    EXPECT_EQ(host->Properties(), host->Properties());
}

TEST_F(LayoutFace, TheBandsAnswerTheLayoutsFaceAsTheirLayout) {
    const UnknownPtr expected = host;
    EXPECT_EQ(layout->ReportHeader()->Face()->Layout(), expected);
    EXPECT_EQ(level->Face()->Layout(), expected);
    EXPECT_EQ(layout->Body()->Detail()->Subsections()->ItemByIndex(1)->Face()->Layout(), expected);
}

TEST_F(LayoutFace, TheDetailDialogIsOfferedBySelection) {
    EXPECT_FALSE(host->CanShowDetailPropertiesDialog());
    SelectDetail();
    EXPECT_TRUE(host->CanShowDetailPropertiesDialog());
    // Selecting a subsection is not enough by itself: one in the group header withdraws the offer
    // again.
    layout->Selection()->SelectSubsection(level->GroupHeader()->Subsections()->ItemByIndex(1), errorInfo, status);
    EXPECT_FALSE(host->CanShowDetailPropertiesDialog());
}

TEST_F(LayoutFace, TheDefaultDatasetIsTheDocumentsOwnOrNone) {
    ASSERT_NE(host->DefaultDataset(), nullptr);
    EXPECT_EQ(host->DefaultDataset()->ID(), sales->ID());
    // The face comes from the loaded document's own collection, found by ID. A dataset from
    // elsewhere is ignored, as the next test shows.
    host->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face());
    EXPECT_EQ(layout->DefaultDatasetID(), stock->ID());
    // Null is a valid value here and clears the default.
    host->SetDefaultDataset(nullptr);
    EXPECT_EQ(host->DefaultDataset(), nullptr);
}

TEST_F(LayoutFace, ADatasetOfAnotherDocumentIsIgnoredWithTheFailureReported) {
    const auto other = Reloaded(definition);
    ASSERT_NE(other, nullptr);
    // Both documents come from one definition, so this dataset has the same ID as the Stock of the
    // document under test. Matching by ID alone would accept it; it has to be refused for
    // belonging to another document.
    const auto foreign = other->Datasets()->Item(stock->ID());
    ASSERT_NE(foreign, nullptr);
    // Loading may already have left records and events, so the count is noted and the events
    // cleared just before the call.
    const auto before = reporter->Records().size();
    recorder->heard.clear();
    host->SetDefaultDataset(foreign->Face());
    EXPECT_EQ(layout->DefaultDatasetID(), sales->ID());
    EXPECT_TRUE(Heard().empty());
    // One new record is the only trace of the refusal: the setter does not throw, the default
    // stays Sales and no event is heard.
    EXPECT_EQ(reporter->Records().size(), before + 1);
}

TEST_F(LayoutFace, WithoutInstalledDialogsTheLibrarysOwnRunAndTheOthersAnswer3And91WithoutRaising) {
    // Makes the detail dialog available. It also means the selection is a subsection and not an
    // HTML field, which is what the HTML editor refuses below.
    SelectDetail();
    for (const auto& dialog : kDialogCalls) {
        // The sorting editor and the properties dialog are outside components of their own, not
        // installed dialogs.
        if (std::string(dialog.member) == "ShowSortingDialog" || IsPropertiesDialog(dialog.member)) continue;
        ErrorInfoPtr error;
        // Starts as Done, which neither branch below accepts, so a call that throws cannot pass on
        // a leftover status.
        RWStatus answered = RWStatus::Done;
        EXPECT_NO_THROW(answered = dialog.call(*host, level->ID(), error)) << dialog.member;
        if (std::string(dialog.member) == "ShowDetailPropertiesDialog" ||
            std::string(dialog.member) == "ShowGroupPropertiesDialog" ||
            std::string(dialog.member) == "ShowHyperlinkEditor2") {
            // The library's own forms, which the headless presenter closes at once.
            EXPECT_EQ(answered, RWStatus::NotApplicable);
            // A form closed without confirmation counts as no change, not as a failure, so no
            // error is set.
            EXPECT_EQ(error, nullptr);
            continue;
        }
        EXPECT_EQ(answered, RWStatus::Failed) << dialog.member;
        ASSERT_NE(error, nullptr) << dialog.member;
        // The HTML editor refuses a selection that is no HTML field before any dialog is made.
        const bool refused = std::string(dialog.member) == "ShowHTMLEditor";
        // Two members get this far. ShowHTMLEditor fails with number 0, its own refusal, and
        // ShowHyperlinkEditor with ObjectRequired because no dialog is installed.
        EXPECT_EQ(error->Number(), refused ? 0 : errors::ObjectRequired) << dialog.member;
    }
}

TEST_F(LayoutFace, ApplyAutostyleRaisesUntilThereIsAnAutostyle) {
    try {
        // Caught by hand because the error's number is checked as well as its type. An exception
        // of another type would escape and fail the test.
        host->ApplyAutostyle(nullptr, Variant());
        FAIL() << "no error";
    } catch (const ComError& error) {
        EXPECT_EQ(error.Number(), errors::ObjectRequired);
    }
}

TEST_F(LayoutFace, TheOutsideDialogsAreAskedWithTheirModeAndCaption) {
    auto& scripted = Dialogs();
    scripted.answer = RWStatus::NotApplicable;
    ErrorInfoPtr error;
    // The page setup and sections modes of the properties dialog offer no tab yet: each fails
    // before the dialog is shown.
    bool shown = false;
    // The callback sets the flag by reference, which tells a dialog that was shown from a call
    // that failed earlier.
    ScopedComponent properties{clsid::PropertiesDialog, [&] {
                                   return std::make_shared<CPropertiesDialog>(
                                       [&](CPropertiesDialog&, int32_t&, std::shared_ptr<ICallContext>&) {
                                           shown = true;
                                           return 1;
                                       });
                               }};
    for (const auto& call : std::vector<std::function<RWStatus(ErrorInfoPtr&)>>{
             [&](ErrorInfoPtr& e) { return host->ShowPageSetupDialog("Page", e); },
             [&](ErrorInfoPtr& e) { return host->ShowSectionsDialog("Bands", e); }}) {
        // Both calls share one error pointer, so it is emptied first; otherwise the second could
        // pass on the first one's error.
        error.reset();
        EXPECT_EQ(call(error), RWStatus::Failed);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->Number(), 5);
    }
    // Has to be checked before the selector call, which does show the dialog and sets the flag.
    EXPECT_FALSE(shown);
    // The selector mode shows what is selected; unchanged, nothing is applied.
    EXPECT_EQ(host->ShowSelectorDialog("Pick", error), RWStatus::NotApplicable);
    EXPECT_TRUE(shown);
}

TEST_F(LayoutFace, TheSortingDialogFillsAndShowsTheSortingEditorOfThisLayout) {
    std::vector<std::string> offered;
    ScopedComponent editor{clsid::SortingEditor, [&] {
                               return std::make_shared<CSortingEditor>(
                                   [&](ISortingEditorList& shown, SortingAnswer&, ErrorInfoPtr&) {
                                       const auto groupBy = shown.GroupBy()->Available();
                                       // The collection counts from 1, so the loop runs up to and
                                       // including Count.
                                       for (int32_t i = 1; i <= groupBy->Count(); ++i)
                                           offered.push_back(groupBy->ItemByIndex(i)->Caption());
                                       return 2;
                                   });
                           }};
    ErrorInfoPtr error;
    EXPECT_EQ(host->ShowSortingDialog("Order", error), RWStatus::NotApplicable);
    // Region is the object the fixture put in the working set of Sales, the default dataset, and
    // it is the one field offered for grouping.
    EXPECT_EQ(offered, std::vector<std::string>{"Region"});
}

TEST_F(LayoutFace, TheHyperlinkEditorOfTheHostsObjectHandsBackOnlyWhatTheUserConfirmed) {
    auto& scripted = Dialogs();
    // Differs from the starting values below in all five fields, so a field that is wrongly copied
    // or left behind shows up.
    scripted.hyperlinkChoice = {"http://example.test/b", "b", false, true, "Bee"};
    const struct {
        RWStatus answer;
        bool copied;
    } cases[] = {{RWStatus::NotApplicable, false}, {RWStatus::Failed, false}, {RWStatus::Done, true}};
    for (const auto& c : cases) {
        scripted.answer = c.answer;
        // Set afresh for each case, because a confirmed answer overwrites them.
        std::string hyperlink = "http://example.test/a", hyperlinks = "a", text = "Ay";
        bool isHyperlink = true, newWindow = false;
        ErrorInfoPtr error;
        EXPECT_EQ(host->ShowHyperlinkEditor2(hyperlink, hyperlinks, isHyperlink, newWindow, text, error), c.answer);
        const auto& shown = scripted.hyperlinkShown;
        EXPECT_EQ(shown.Hyperlink, "http://example.test/a");
        EXPECT_EQ(shown.Hyperlinks, "a");
        EXPECT_TRUE(shown.IsHyperlink);
        EXPECT_FALSE(shown.OpenInNewWindow);
        EXPECT_EQ(shown.Text, "Ay");
        // Without confirmation the arguments must still equal what the dialog was shown. Text
        // stays "Ay" for NotApplicable and Failed, and becomes "Bee" for Done.
        const auto& expected = c.copied ? scripted.hyperlinkChoice : shown;
        EXPECT_EQ(hyperlink, expected.Hyperlink);
        EXPECT_EQ(hyperlinks, expected.Hyperlinks);
        EXPECT_EQ(isHyperlink, expected.IsHyperlink);
        EXPECT_EQ(newWindow, expected.OpenInNewWindow);
        EXPECT_EQ(text, expected.Text);
    }
}

TEST_F(LayoutFace, TheGroupDialogsCaptionChangesNothing) {
    auto& scripted = Dialogs();
    // Flips the setting on each run, so two runs that both apply take it from 0 to 1 and back to
    // 0. A final 1 would mean that one of them was lost.
    scripted.editGroup = [](RWGroupChoices& c) { c.keepGroupTogether = c.keepGroupTogether == 0 ? 1 : 0; };
    ErrorInfoPtr error;
    EXPECT_EQ(host->ShowGroupPropertiesDialog(level->ID(), error), RWStatus::Done);
    EXPECT_EQ(host->ShowGroupPropertiesDialog2(level->ID(), "Anything", error), RWStatus::Done);
    EXPECT_EQ(level->KeepGroupTogether(), 0);
    const auto& captions = services->manager->captions;
    // Guards the index of the last but one caption below.
    ASSERT_GE(captions.size(), 2u);
    // Both captions are built from the group's name, and "Anything" appears in neither.
    EXPECT_EQ(captions[captions.size() - 2], "Group Properties: Region");
    EXPECT_EQ(captions.back(), "Group Properties: Region");
}

TEST_F(LayoutFace, AFaceOutlivingItsDocumentFailsCleanly) {
    // Copied while the level still exists, since the dialog calls below need a group ID.
    const auto groupID = level->ID();
    // Lets go of the level, the layout, the fixture's face and the document, leaving the test with
    // just the layout's face.
    level.reset();
    layout.reset();
    face.reset();
    document.reset();
    EXPECT_THROW(host->ID(), ComError);
    EXPECT_THROW(host->Groups(), ComError);
    // The setter swallows the failure where the getters above throw, just as it does for a foreign
    // dataset.
    EXPECT_NO_THROW(host->SetDefaultDataset(nullptr));
    // Installed so that a failure cannot be blamed on missing dialogs, and so that the last check
    // can prove none was asked.
    Dialogs();
    // The whole table runs here, including the sorting and properties dialogs skipped earlier:
    // with the document gone, they all fail alike.
    for (const auto& dialog : kDialogCalls) {
        ErrorInfoPtr error;
        EXPECT_EQ(dialog.call(*host, groupID, error), RWStatus::Failed) << dialog.member;
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->Number(), errors::ObjectRequired);
    }
    EXPECT_TRUE(dialogs->asked.empty());
}

}  // namespace
}  // namespace rw
