/*
 * Checks the formatting of a title bar, which the format dialog offers as a second target beside
 * the selection itself. InitializeTitleFormatting adds and fills that target only when the
 * selection has a title bar, and UpdateTitleFormatting reads its changes and applies them to the
 * selection. The recorder keeps each applied set in turn, so the tests can inspect one update
 * after another.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/modRWUserMessages.h"
#include "dialogs/modRWFormatDlgTitle.h"
#include "platform/dialogs/CFormatDialog.h"
#include "support/FormatTableSelection.h"

namespace rw {
namespace {

using test::PropPairs;

class FormatDialogTitle : public ::testing::Test {
protected:
    // Usable only after the title target has been added, since a dialog without a title bar has
    // just target 1.
    CFormatDialogItem& TitleItem(int32_t itemId) { return *dialog.ShownTarget(2)->Shown(itemId); }

    test::FormatTableSelection selection;
    CFormatDialog dialog;
    ErrorInfoPtr errorInfo;
};

TEST_F(FormatDialogTitle, WithoutATitleBarThereIsNoTargetAndNothingIsApplied) {
    // Property 142 is absent, so the title property 164 alone does not bring the target into
    // being.
    selection.common = {{164, 10}};
    EXPECT_EQ(InitializeTitleFormatting(selection, dialog, errorInfo), RWStatus::Done);
    EXPECT_EQ(dialog.TargetCount(), 1);
    EXPECT_EQ(UpdateTitleFormatting(selection, dialog, errorInfo), RWStatus::Done);
    EXPECT_TRUE(selection.recorder->applied.empty());
}

TEST_F(FormatDialogTitle, TheTitleTargetIsFilledAndOnlyItsChangesAreAppliedInPropertyOrder) {
    // The empty value for 164 makes its item start as mixed, and alignment 2 is shown as 3.
    selection.common = {{142, true}, {164, Variant()}, {172, 2}, {163, "Arial"}, {149, 0}};
    ASSERT_EQ(InitializeTitleFormatting(selection, dialog, errorInfo), RWStatus::Done);
    ASSERT_EQ(dialog.TargetCount(), 2);
    const auto title = dialog.ShownTarget(2);
    EXPECT_EQ(title->Name(), RWResourceText(7747));
    EXPECT_EQ(dialog.ShownTarget(RWResourceText(7747)), title);
    EXPECT_EQ(title->Tabs(), 30);
    EXPECT_FALSE(TitleItem(12).Enabled());
    EXPECT_FALSE(TitleItem(27).DefaultAllowed());
    EXPECT_EQ(TitleItem(21).InitialState(), formatitemstate::Mixed);
    EXPECT_EQ(TitleItem(10).InitialValue(), Variant(3));
    EXPECT_FALSE(TitleItem(44).Enabled());  // no TitleBackStyle in the table

    EXPECT_EQ(UpdateTitleFormatting(selection, dialog, errorInfo), RWStatus::Done);  // accepted unchanged
    // Accepting without a change still makes one apply, with an empty set and an empty caption, so
    // the next update is the second entry.
    ASSERT_EQ(selection.recorder->applied.size(), 1u);
    EXPECT_EQ(selection.recorder->applied[0]->Count(), 0);
    EXPECT_EQ(selection.recorder->captions[0], "");

    // The choices are made in a different order from the one expected. They come back sorted by
    // property id, with alignment 4 converted to 1.
    TitleItem(10).Choose(formatitemstate::Value, 4);
    TitleItem(21).Choose(formatitemstate::Value, 14);
    TitleItem(19).Choose(formatitemstate::Value, "Courier");
    TitleItem(41).Choose(formatitemstate::Value, 255);
    EXPECT_EQ(UpdateTitleFormatting(selection, dialog, errorInfo), RWStatus::Done);
    ASSERT_EQ(selection.recorder->applied.size(), 2u);
    EXPECT_EQ(test::PairsOf(*selection.recorder->applied[1]),
              (PropPairs{{149, 255}, {163, "Courier"}, {164, 14}, {172, 1}}));
}

TEST_F(FormatDialogTitle, AFailingApplyFailsTheUpdate) {
    selection.common = {{142, true}, {164, 10}};
    ASSERT_EQ(InitializeTitleFormatting(selection, dialog, errorInfo), RWStatus::Done);
    // Set after the filling, so the failure can only come from the apply.
    selection.recorder->failFrom = 1;
    EXPECT_EQ(UpdateTitleFormatting(selection, dialog, errorInfo), RWStatus::Failed);
}

}  // namespace
}  // namespace rw
