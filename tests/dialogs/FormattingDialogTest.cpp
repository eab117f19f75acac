/*
 * Runs the formatting dialog end to end over fields selected in a loaded document, with a script
 * in the user's place, and checks what is shown, what is written and what one undo reverts. The
 * fixture loads the document, adds fields to one detail strip and registers factories for a
 * scripted dialog and a recording mouse pointer. Fields must be selected and a script registered
 * before the run. The script's answer steers the outcome: 1 accepts, 2 cancels, and 3 with an
 * error left behind fails. Undo groups, pushed records and pointer changes are compared
 * afterwards.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/modRWCommon.h"
#include "core/modRWUserMessages.h"
#include "dialogs/modRWFormatDlg.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldText.h"
#include "layout/CRWBody.h"
#include "layout/LayoutsFixture.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/desktop/CMousePointer.h"
#include "platform/dialogs/CFormatDialog.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

using ::testing::ElementsAre;

// These number the dialog's items and are passed to Shown on a target; field properties have a
// separate numbering.
constexpr int32_t kFontSizeItem = 21;
constexpr int32_t kBackColorItem = 41;
constexpr int32_t kBackStyleItem = 44;

// The whole formatting dialog on a loaded document: real fields selected in the first layout,
// a scripted dialog, undo replayed by the library, and every pointer the library shows recorded.
class FormattingDialog : public test::Layouts {
protected:
    // The members below are initialised before this body runs, so the definition exists by the
    // time it is loaded. Fields added by the helpers go to the first subsection of the detail
    // section in layout 1.
    FormattingDialog() {
        EXPECT_TRUE(Load(banded.definition));
        layout = LayoutAt(1);
        strip = layout->Body()->Detail()->Subsections()->ItemByIndex(1);
    }

    // The library hands back the new field's index in row, and the field is then fetched by it.
    // The size is set on the field directly, outside any dialog run.
    std::shared_ptr<IRWField> AddText(int32_t fontSize) {
        int32_t row = -1;
        EXPECT_EQ(strip->Fields()->AddText("text", 0.5, 0.25, 1, 0.5, row, errorInfo), RWStatus::Done);
        const auto field = strip->Fields()->ItemByIndex(row);
        RWCastToFieldText(field)->SetFontSize(fontSize);
        return field;
    }
    std::shared_ptr<IRWField> AddSelector() {
        int32_t row = -1;
        EXPECT_EQ(strip->Fields()->AddSelector(0.5, 1, 2, 0.5, 0, 0, 0, row, errorInfo), RWStatus::Done);
        return strip->Fields()->ItemByIndex(row);
    }
    // The first field replaces the former selection and later ones extend it, so {small, large}
    // ends as a selection of two. A failing ASSERT leaves just this helper, not the test that
    // called it.
    void Select(const std::vector<std::shared_ptr<IRWField>>& fields) {
        bool add = false;
        for (const auto& field : fields) {
            layout->Selection()->SelectField(field, add, errorInfo, status);
            ASSERT_EQ(status, RWStatus::Done);
            add = true;
        }
        // Cleared last, so that captions found after a run belong to groups opened since the
        // selection was made.
        services->manager->captions.clear();
    }
    int32_t SizeOf(const std::shared_ptr<IRWField>& field) { return RWCastToFieldText(field)->FontSize(); }

    // Registers the script as the dialog; each dialog made is kept for the test to read.
    void Script(CFormatDialog::Script script) {
        // The old registration must end first. A plain assignment would build the new one before
        // destroying the old, whose ending would then put an earlier registration back over it.
        dialogComponent.reset();  // a scope ending puts back what was registered when it began
        dialogComponent = std::make_unique<ScopedComponent>(clsid::FormatDialog, [this, script] {
            made.push_back(std::make_shared<CFormatDialog>(script));
            return made.back();
        });
    }
    RWStatus Run(int32_t tabMask = formattab::All) {
        // A stale error is dropped here, so an error found after the call was set by this run.
        errorInfo.reset();
        return RWShowFormattingDialog(*document, tabMask, "", errorInfo);
    }

    ScopedUndoReplay libraryReplay{nullptr};
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales");
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWSubsection> strip;
    std::vector<std::shared_ptr<CFormatDialog>> made;
    std::unique_ptr<ScopedComponent> dialogComponent;
    // The pointer starts at one the library never sets, so putting it back is seen.
    CMousePointer::Store pointer = std::make_shared<int32_t>(99);
    // Pointer values in the order they were shown. A run that sets the pointer and puts it back
    // adds two entries, 11 and then 99.
    std::vector<int32_t> pointers;
    // Pointer objects made here share one store and one recorder, so a value set through one is
    // seen by the next. It is declared after both because the factory uses them, and is therefore
    // destroyed before them.
    ScopedComponent pointerComponent{clsid::MousePointer, [this] {
                                         return std::make_shared<CMousePointer>(
                                             pointer, [this](int32_t shown) { pointers.push_back(shown); });
                                     }};
};

TEST_F(FormattingDialog, TwoSizesShowMixedAndOneChosenSizeIsOneUndoStep) {
    const auto small = AddText(10), large = AddText(12);
    Select({small, large});
    // The script holds this by reference and reads the last entry at each run, so one registration
    // serves both runs: the first sees 0, the second 12.
    std::vector<int32_t> choices;  // what each run of the script chooses; 0 leaves the item
    Script([&](CFormatDialog& dialog, int32_t, std::shared_ptr<ICallContext>&) {
        const auto size = dialog.ShownTarget(1)->Shown(kFontSizeItem);
        EXPECT_EQ(size->InitialState(), formatitemstate::Mixed);
        EXPECT_TRUE(size->MixedAllowed());
        EXPECT_EQ(dialog.Caption(), RWResourceText(1398));
        EXPECT_EQ(dialog.InitialOption(), 1);
        EXPECT_FALSE(dialog.SecondaryOption());
        if (choices.back() != 0) size->Choose(formatitemstate::Value, choices.back());
        return 1;
    });

    choices = {0};
    // The baselines are taken after the fields were added and selected, which keeps whatever the
    // setup recorded out of the comparison.
    const int32_t stepsBefore = UndoLog().UndoCount();
    const size_t pushedBefore = services->manager->pushed.size();
    ASSERT_EQ(Run(), RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
    EXPECT_EQ(services->manager->pushed.size(), pushedBefore);  // accepted untouched: nothing written
    EXPECT_EQ(SizeOf(small), 10);

    // Choosing 12 changes the smaller field, while the larger already holds 12. The undo therefore
    // brings back 10 and 12, not one size for both.
    choices.push_back(12);
    ASSERT_EQ(Run(), RWStatus::Done);
    EXPECT_EQ(SizeOf(small), 12);
    EXPECT_EQ(SizeOf(large), 12);
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(UndoLog().UndoCount(), stepsBefore + 1);  // the untouched run's empty group left no step

    UndoLog().Undo(1);
    EXPECT_EQ(SizeOf(small), 10);
    EXPECT_EQ(SizeOf(large), 12);
    EXPECT_EQ(*pointer, 99);
    EXPECT_THAT(pointers, ElementsAre(11, 99, 11, 99));
}

TEST_F(FormattingDialog, CancelOrAFailedShowChangesNothingAndOpensNoStep) {
    const auto field = AddText(10);
    Select({field});
    const struct {
        int32_t answer;
        int32_t leftError;  // 0: none
        RWStatus expected;
    } cases[] = {{2, 0, RWStatus::NotApplicable}, {3, 5, RWStatus::Failed}};
    for (const auto& c : cases) {
        Script([&](CFormatDialog& dialog, int32_t, std::shared_ptr<ICallContext>& context) {
            // A size is chosen even though the answer is not an acceptance. If the choice were
            // applied regardless of the answer, the field would read 20 instead of 10.
            dialog.ShownTarget(1)->Shown(kFontSizeItem)->Choose(formatitemstate::Value, 20);
            // Replacing the context is how the script leaves an error behind; number 5 put here is
            // the number expected in errorInfo after the run.
            if (c.leftError != 0) context = std::make_shared<ErrorInfo>(c.leftError, "dialog broke", "dialog");
            return c.answer;
        });
        EXPECT_EQ(Run(), c.expected);
        EXPECT_EQ(errorInfo ? errorInfo->Number() : 0, c.leftError);
        EXPECT_EQ(SizeOf(field), 10);
        EXPECT_TRUE(services->manager->captions.empty()) << c.answer;
    }
    EXPECT_EQ(*pointer, 99);
    EXPECT_THAT(pointers, ElementsAre(11, 99, 11, 99));
}

TEST_F(FormattingDialog, OneSelectorAloneNamesTheCaption) {
    // A selector alone gets a caption of its own. With a text beside it the caption falls back to
    // resource 1398, the one two texts also get.
    const auto selector = AddSelector(), text = AddText(10);
    const struct {
        std::vector<std::shared_ptr<IRWField>> fields;
        std::string caption;
    } cases[] = {{{selector}, "Format Selector"}, {{selector, text}, RWResourceText(1398)}};
    for (const auto& c : cases) {
        Select(c.fields);
        std::string shownCaption;
        Script([&](CFormatDialog& dialog, int32_t, std::shared_ptr<ICallContext>&) {
            shownCaption = dialog.Caption();
            return 2;
        });
        EXPECT_EQ(Run(), RWStatus::NotApplicable);
        EXPECT_EQ(shownCaption, c.caption);
    }
}

TEST_F(FormattingDialog, TheDocumentSelectedCannotShowPatterns) {
    layout->Selection()->SelectDocument(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // This script would accept, so the failure cannot come from the answer. The dialog is made but
    // not shown, and the status alone reports the failure because no error object is left.
    Script([](CFormatDialog&, int32_t, std::shared_ptr<ICallContext>&) { return 1; });
    EXPECT_EQ(Run(formattab::Patterns), RWStatus::Failed);
    EXPECT_FALSE(errorInfo);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(made[0]->Shown());
    EXPECT_EQ(*pointer, 99);
}

// Each converted item shows the value as the field holds it (the direction as text) and writes
// the dialog's choice back in the field's own form.
TEST_F(FormattingDialog, ConvertedItemsShowAndWriteWhatTheFieldsHold) {
    // The rows pin a mapping in both directions. Item 10 pairs held 0, 1 and 2 with shown 2, 4 and
    // 3; item 11 shows the held value plus one. Item 13 is true for "-90" alone: "90" shows as
    // false, and choosing true then writes "-90", not "90".
    constexpr int32_t kHorizontal = 61, kVertical = 195, kDirection = 147;
    const struct {
        bool selector;
        int32_t propertyId, itemId;
        Variant held, shown, chosen, written;
    } cases[] = {
        {false, kHorizontal, 10, 0, 2, 3, 2},       {false, kHorizontal, 10, 1, 4, 2, 0},
        {false, kHorizontal, 10, 2, 3, 4, 1},       {true, kVertical, 11, 0, 1, 3, 2},
        {true, kVertical, 11, 1, 2, 1, 0},          {true, kVertical, 11, 2, 3, 2, 1},
        {false, kDirection, 13, "-90", true, false, "0"}, {false, kDirection, 13, "0", false, true, "-90"},
        {false, kDirection, 13, "90", false, true, "-90"},
    };
    for (const auto& c : cases) {
        const auto field = c.selector ? AddSelector() : AddText(10);
        ASSERT_EQ(field->ChangeProperty(c.propertyId, c.held, errorInfo), RWStatus::Done);
        Select({field});
        Variant shown;
        Script([&](CFormatDialog& dialog, int32_t, std::shared_ptr<ICallContext>&) {
            const auto item = dialog.ShownTarget(1)->Shown(c.itemId);
            // The shown value is copied out before the choice is made and compared once the run is
            // over.
            shown = item->InitialValue();
            item->Choose(formatitemstate::Value, c.chosen);
            return 1;
        });
        ASSERT_EQ(Run(), RWStatus::Done);
        EXPECT_EQ(shown, c.shown) << c.itemId << " " << c.held.ToString();
        Variant written;
        // The result is read through the document's selection, which still holds the field, so it
        // comes in the field's own form and not the dialog's.
        EXPECT_TRUE(document->Selection()->CanShowProperty2(c.propertyId, 1, written));
        EXPECT_EQ(written, c.written) << c.itemId << " " << c.held.ToString();
    }
}

// A failure after acceptance keeps what was applied, as one step that one undo takes back.
TEST_F(FormattingDialog, AFailingApplyAnswersThreeAndClosesTheStep) {
    layout->Selection()->SelectSubsection(strip, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const int32_t colour = strip->BackColor();
    Script([](CFormatDialog& dialog, int32_t, std::shared_ptr<ICallContext>&) {
        const auto target = dialog.ShownTarget(1);
        // The colour is applied before the style is tried, which is why 255 stands after the
        // failure and why there is something for the undo to take back.
        target->Shown(kBackColorItem)->Choose(formatitemstate::Value, 255);
        target->Shown(kBackStyleItem)->Choose(formatitemstate::Value, "heavy");  // no style the strip can take
        return 1;
    });
    const int32_t stepsBefore = UndoLog().UndoCount();
    EXPECT_EQ(Run(formattab::Patterns), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(strip->BackColor(), 255);
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(UndoLog().UndoCount(), stepsBefore + 1);
    UndoLog().Undo(1);
    EXPECT_EQ(strip->BackColor(), colour);
    EXPECT_EQ(*pointer, 99);
}

// A dialog whose items cannot be read once it was shown.
class BreakingDialog : public CFormatDialog {
public:
    using CFormatDialog::CFormatDialog;
    // Filling takes place before the show and passes through to the base. Reading the choices
    // after acceptance meets the exception, so the error arises with an undo group already open.
    std::shared_ptr<IFormatDialogItem> Item(int32_t itemId) override {
        if (Shown()) throw RWError(1004, "the dialog went away");
        return CFormatDialog::Item(itemId);
    }
};

TEST_F(FormattingDialog, RaisedErrorsAnswerThreeWithThePointerAndStepsPutBack) {
    Select({AddText(10)});
    {
        // A mouse pointer registered under the dialog's class ID is no format dialog, so the run
        // fails without a show. The braces end this registration before the next one begins.
        ScopedComponent notADialog{clsid::FormatDialog, [] { return std::make_shared<CMousePointer>(); }};
        EXPECT_EQ(Run(), RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
    }
    ScopedComponent breaking{clsid::FormatDialog, [] {
                                 return std::make_shared<BreakingDialog>(
                                     [](CFormatDialog&, int32_t, std::shared_ptr<ICallContext>&) { return 1; });
                             }};
    EXPECT_EQ(Run(), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 1004);
    // One caption for both runs: the wrong object led to no group, and the accepted run opened one
    // before its items threw. The zero open groups below show that it was closed on the way out.
    EXPECT_EQ(services->manager->captions.size(), 1u);
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(*pointer, 99);
}

}  // namespace
}  // namespace rw
