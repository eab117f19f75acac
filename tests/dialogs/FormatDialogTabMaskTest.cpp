/*
 * Checks how whole tabs of the format dialog are switched on, filled and read according to a bit
 * mask. InitializeTabs clears the bits of tabs the selection does not support and fills the
 * remaining ones, and GetChangedProps later reads the tabs whose bits are left. The last test
 * covers the separate question of whether the selection is exactly one selector.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/modRWFormatDlg.h"
#include "fields/panels/IRWFieldSelector.h"
#include "platform/dialogs/CFormatDialog.h"
#include "support/FieldKinds.h"
#include "support/FormatTableSelection.h"

namespace rw {
namespace {

class FormatDialogTabMask : public ::testing::Test {
protected:
    test::FormatTableSelection selection;
    CFormatDialog dialog;
    ErrorInfoPtr errorInfo;
};

TEST_F(FormatDialogTabMask, UnsupportedTabsLeaveTheMaskAndOtherBitsStay) {
    // Nothing is in the selection's common values, so the tab bits all go. What remains is 3904,
    // or 2048 + 1024 + 512 + 256 + 64, bits that this step does not clear.
    int32_t mask = formattab::All;
    ASSERT_EQ(InitializeTabs(selection, dialog, mask, errorInfo), RWStatus::Done);
    EXPECT_EQ(mask, 3904);
    for (const int32_t tabItem : {1, 9, 18, 27, 40, 47}) EXPECT_FALSE(dialog.Item(tabItem)->Enabled()) << tabItem;
    EXPECT_TRUE(dialog.Item(51)->Enabled());  // the effects tab has no tab item to disable

    // Starts over because the first call disabled the tab items.
    dialog = CFormatDialog();
    selection.common = {{37, "Arial"}, {27, true}};  // FontName; DropShadow stands in for Border3DEffect
    mask = formattab::Font | formattab::Effects | formattab::Border | 64;
    ASSERT_EQ(InitializeTabs(selection, dialog, mask, errorInfo), RWStatus::Done);
    // Border was asked for but has no common value, so its bit goes, while 64 survives untouched.
    EXPECT_EQ(mask, formattab::Font | formattab::Effects | 64);
    EXPECT_EQ(dialog.Item(19)->InitialValue(), Variant("Arial"));
    EXPECT_EQ(dialog.Item(53)->InitialValue(), Variant(true));
}

TEST_F(FormatDialogTabMask, ATabThatFailsToFillEndsTheFilling) {
    selection.common = {{2, 0}, {76, 0}};  // patterns and line shown, but their values cannot be listed
    int32_t mask = formattab::Patterns | formattab::Line;
    EXPECT_EQ(InitializeTabs(selection, dialog, mask, errorInfo), RWStatus::Failed);
    // The failure is passed on by the status alone, so a caller cannot count on error information
    // here.
    EXPECT_FALSE(errorInfo);
}

TEST_F(FormatDialogTabMask, OnlyShownTabsWithAnEnabledCheckItemAreRead) {
    // Gives the font tab and the effects tab one pending change each, so the written pairs show
    // which tabs were read.
    dialog.Item(19)->Initialize(formatitemstate::Value, "Arial");
    dialog.ShownTarget(1)->Shown(19)->Choose(formatitemstate::Value, "Courier");
    dialog.Item(54)->Initialize(formatitemstate::Value, 1);
    dialog.ShownTarget(1)->Shown(54)->Choose(formatitemstate::Value, 3);
    dialog.Item(51)->SetEnabled(false);  // effects still read through item 53
    // The font change is lost when item 18 is disabled, and equally when the font bit is missing
    // from the mask; both conditions must hold.
    const struct {
        int32_t mask;
        bool fontTabEnabled;
        test::PropPairs written;
    } cases[] = {
        {formattab::Font | formattab::Effects, true, {{37, "Courier"}, {28, 3}}},
        {formattab::Font | formattab::Effects, false, {{28, 3}}},
        {formattab::Effects, true, {{28, 3}}},
    };
    for (const auto& c : cases) {
        dialog.Item(18)->SetEnabled(c.fontTabEnabled);
        auto values = std::make_shared<CRWPropValues>();
        ASSERT_EQ(GetChangedProps(dialog, *values, c.mask, errorInfo), RWStatus::Done);
        EXPECT_EQ(test::PairsOf(*values), c.written) << c.mask << c.fontTabEnabled;
    }
}

TEST_F(FormatDialogTabMask, OneSelectorAloneIsTheSingleSelector) {
    const auto selectorField = test::MakeField(RWFieldType::Selector, "S1");
    const auto textField = test::MakeField(RWFieldType::Text, "T1");
    const struct {
        std::vector<std::shared_ptr<IRWField>> fields;
        bool single;
    } cases[] = {
        {{selectorField}, true},
        {{textField}, false},
        {{selectorField, textField}, false},
        {{selectorField, test::MakeField(RWFieldType::Selector, "S2")}, false},
    };
    for (const auto& c : cases) {
        selection.Fields().fields = c.fields;
        // Keeps the recorder in step with the field list: a selected field exists only when there
        // is exactly one.
        selection.recorder->selectedField = c.fields.size() == 1 ? c.fields[0] : nullptr;
        // Declared anew for each case, so a null afterwards means the call did not set it.
        std::shared_ptr<IRWFieldSelector> selector;
        EXPECT_EQ(IsSingleSelectorSelected(selection, selector), c.single);
        EXPECT_EQ(selector != nullptr, c.single);
    }
}

}  // namespace
}  // namespace rw
