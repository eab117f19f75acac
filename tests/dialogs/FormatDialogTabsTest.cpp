/*
 * Checks the tabs of the format dialog one at a time, each through its own pair of functions. An
 * Initialize function fills the tab's items from the selection's common and supported values, the
 * test then chooses as a user would, and the matching reader collects the changes. The order of
 * the collected pairs is part of what is checked, as are the cases where one item decides whether
 * others are filled, enabled or read. Tests that need a clean start assign a new dialog and fill
 * it again, because items keep their earlier state and choices.
 */
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/modRWFormatDlgTabs.h"
#include "fields/simple/CRWFieldShape.h"
#include "platform/dialogs/CFormatDialog.h"
#include "fields/SharedFieldFixture.h"
#include "support/FormatTableSelection.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using test::PropPairs;

class FormatDialogTabs : public ::testing::Test {
protected:
    // Looks the item up on every call, which matters because several tests assign a new dialog
    // halfway through.
    CFormatDialogItem& Item(int32_t itemId) { return *dialog.ShownTarget(1)->Shown(itemId); }

    template <class Reader>
    PropPairs Read(Reader reader) {
        // A new collection for each read, so pairs from an earlier read cannot show up in the
        // result.
        auto values = std::make_shared<CRWPropValues>();
        EXPECT_EQ(reader(dialog, *values, errorInfo), RWStatus::Done);
        return test::PairsOf(*values);
    }

    test::FormatTableSelection selection;
    CFormatDialog dialog;
    ErrorInfoPtr errorInfo;
};

TEST_F(FormatDialogTabs, ANumberCategoryInTheDefaultStateEndsTheNumberTab) {
    const Variant kMixed;
    // All the cases change the decimal places from 2 to 4, but only the mixed one writes {91, 4}.
    // When the category is the default, at the start or by choice, reading stops there and the
    // change is dropped; the category itself is written only if it changed to the default.
    const struct {
        const char* name;
        Variant category;
        int32_t chosenState;  // -1: left alone
        int32_t startState;
        PropPairs written;
    } cases[] = {
        {"default left alone", -1, -1, formatitemstate::Default, {}},
        {"changed to default", 2, formatitemstate::Default, formatitemstate::Value, {{88, Variant(int16_t{-1})}}},
        {"mixed left alone", kMixed, -1, formatitemstate::Mixed, {{91, 4}}},
    };
    for (const auto& c : cases) {
        dialog = CFormatDialog();
        selection.common = {{88, c.category}, {91, 2}};
        ASSERT_EQ(InitializeNumberTab(selection, dialog, errorInfo), RWStatus::Done);
        EXPECT_EQ(Item(2).InitialState(), c.startState) << c.name;
        EXPECT_TRUE(Item(2).DefaultAllowed()) << c.name;
        EXPECT_FALSE(Item(3).Enabled()) << c.name;
        // Choosing the state an item already has is not the same test as leaving it alone, so -1
        // skips the call.
        if (c.chosenState >= 0) Item(2).Choose(c.chosenState);
        Item(5).Choose(formatitemstate::Value, 4);  // decimal places
        EXPECT_EQ(Read(GetNumberChangedProps), c.written) << c.name;
    }
}

TEST_F(FormatDialogTabs, FontChangesComeBackInTheFontTabsOwnOrder) {
    for (const int32_t property : {37, 35, 38, 34, 36, 39, 40, 42}) selection.common[property] = 0;
    ASSERT_EQ(InitializeFontTab(selection, dialog, errorInfo), RWStatus::Done);
    // Changes the items in the order of their ids, which is neither the order expected below nor
    // the numeric order of the properties. Property 42, for example, comes second.
    for (int32_t item = 19; item <= 26; ++item) Item(item).Choose(formatitemstate::Value, 1);
    std::vector<int32_t> order;
    for (const auto& [property, value] : Read(GetFontChangedProps)) order.push_back(property);
    EXPECT_THAT(order, ElementsAre(34, 42, 36, 37, 35, 38, 39, 40));
}

TEST_F(FormatDialogTabs, PaddingIsReadOnlyWhileItsFirstItemIsEnabled) {
    // Without property 97 the first padding item is disabled, so the change of 98 to 20 is left
    // out although item 15 was filled. Only the alignment comes back, converted from 3 to 2.
    selection.common = {{61, 0}, {98, 10}};  // no PaddingBottom: item 14 disabled
    ASSERT_EQ(InitializeAlignmentTab(selection, dialog, errorInfo), RWStatus::Done);
    Item(10).Choose(formatitemstate::Value, 3);
    Item(15).Choose(formatitemstate::Value, 20);
    EXPECT_EQ(Read(GetAlignmentChangedProps), (PropPairs{{61, 2}}));

    dialog = CFormatDialog();
    // Now 97 is present, so the same choice on item 15 is written.
    selection.common = {{97, 0}, {98, 10}};
    ASSERT_EQ(InitializeAlignmentTab(selection, dialog, errorInfo), RWStatus::Done);
    Item(15).Choose(formatitemstate::Value, 20);
    EXPECT_EQ(Read(GetAlignmentChangedProps), (PropPairs{{98, 20}}));
}

TEST_F(FormatDialogTabs, PatternsAndLineOfferOnlyWhatEverySelectedFieldSupports) {
    selection.common = {{2, 255}, {3, 0}, {76, 1}};
    // Property 3 lacks the value 1, so back style one is not allowed. For property 76 the list is
    // filtered: 5 and the text are left out, and 0, 1 and 4 stay in their order.
    selection.supported = {{3, {0, 2}}, {76, {0, 1, 5, Variant("x"), 4}}};
    ASSERT_EQ(InitializePatternsTab(selection, dialog, errorInfo), RWStatus::Done);
    ASSERT_EQ(InitializeLineTab(selection, dialog, errorInfo), RWStatus::Done);
    EXPECT_FALSE(dialog.BackStyleOneAllowed());
    EXPECT_FALSE(Item(44).DefaultAllowed());
    EXPECT_FALSE(Item(47).DefaultAllowed());
    EXPECT_THAT(Item(49).AllowedValues(), ElementsAre(0, 1, 4));
    EXPECT_EQ(Item(41).InitialValue(), Variant(255));

    dialog = CFormatDialog();
    // The value is stored as a 16-bit integer, so it has to be recognized whatever integer width
    // it comes in.
    selection.supported[3] = {Variant(int16_t{1})};
    ASSERT_EQ(InitializePatternsTab(selection, dialog, errorInfo), RWStatus::Done);
    EXPECT_TRUE(dialog.BackStyleOneAllowed());

    dialog = CFormatDialog();
    selection.supported.clear();  // as with the document selected
    // The supported values are needed before the items are filled, so a failure leaves item 41 in
    // the state of a new dialog even though its common value 255 is available. No error
    // information is set either.
    EXPECT_EQ(InitializePatternsTab(selection, dialog, errorInfo), RWStatus::Failed);
    EXPECT_EQ(InitializeLineTab(selection, dialog, errorInfo), RWStatus::Failed);
    EXPECT_FALSE(errorInfo);
    EXPECT_EQ(Item(41).InitialState(), formatitemstate::Value);  // nothing filled
    EXPECT_TRUE(Item(41).InitialValue().IsEmpty());
}

TEST_F(FormatDialogTabs, TheBorderTabRefusesTheDefaultAndReadsEveryBorderItem) {
    for (int32_t property = 11; property <= 18; ++property) selection.common[property] = 0;
    ASSERT_EQ(InitializeBorderTab(selection, dialog, errorInfo), RWStatus::Done);
    EXPECT_FALSE(Item(27).DefaultAllowed());
    // Chosen last item first, yet 11 is read before 18, so the result follows the tab's order and
    // not the user's.
    Item(37).Choose(formatitemstate::Value, 1);
    Item(28).Choose(formatitemstate::Value, 9);
    EXPECT_EQ(Read(GetBorderChangedProps), (PropPairs{{11, 9}, {18, 1}}));
}

// Shapes need a real field table behind them.
class FormatDialogEffects : public test::SharedFields {
protected:
    CFormatDialogItem& Item(int32_t itemId) { return *dialog.ShownTarget(1)->Shown(itemId); }

    test::FormatTableSelection selection;
    CFormatDialog dialog;
};

TEST_F(FormatDialogEffects, RoundedCornerItemsDependOnTheShapesAndPanelStacksSelected) {
    const auto roundedShape = AddKind<CRWFieldShape>(RWFieldType::Shape);
    roundedShape->SetRoundedCorners(true);
    const auto squareShape = AddKind<CRWFieldShape>(RWFieldType::Shape);
    const auto stack = std::make_shared<test::TestPanelStack>("P1");
    // One rounded shape is enough to disable the corners item, even beside a square one. Adding a
    // panel stack to a rounded shape also disables the radius and on-top items, whereas a stack
    // with a square shape disables none of the three.
    const struct {
        const char* name;
        std::vector<std::shared_ptr<IRWField>> fields;
        bool radius, corners, onTop;  // enabled after filling
    } cases[] = {
        {"square shape and stack", {squareShape, stack}, true, true, true},
        {"rounded shape", {squareShape, roundedShape}, true, false, true},
        {"rounded shape and stack", {roundedShape, stack}, false, false, false},
    };
    for (const auto& c : cases) {
        dialog = CFormatDialog();
        selection.common = {{9, 0}, {113, 5}, {114, false}, {115, false}};
        selection.Fields().fields = c.fields;
        ASSERT_EQ(InitializeEffectsTab(selection, dialog, errorInfo), RWStatus::Done) << c.name;
        EXPECT_TRUE(Item(51).Enabled()) << c.name;
        EXPECT_FALSE(Item(53).Enabled()) << c.name;  // no DropShadow in the table
        EXPECT_EQ(Item(55).Enabled(), c.radius) << c.name;
        EXPECT_EQ(Item(56).Enabled(), c.corners) << c.name;
        EXPECT_EQ(Item(57).Enabled(), c.onTop) << c.name;
        // A disabled radius item must not be filled, so it stays empty although the common value
        // is 5.
        EXPECT_EQ(Item(55).InitialValue(), c.radius ? Variant(5) : Variant()) << c.name;
    }

    dialog = CFormatDialog();
    selection.Fields().fields = {squareShape};
    ASSERT_EQ(InitializeEffectsTab(selection, dialog, errorInfo), RWStatus::Done);
    // Item 51 is chosen last and given 2 while the others get 1, which makes its pair
    // recognizable: it is read first, as {9, 2}.
    for (const int32_t item : {57, 55, 56, 51}) Item(item).Choose(formatitemstate::Value, item == 51 ? 2 : 1);
    auto values = std::make_shared<CRWPropValues>();
    ASSERT_EQ(GetEffectsChangedProps(dialog, *values, errorInfo), RWStatus::Done);
    EXPECT_EQ(test::PairsOf(*values), (PropPairs{{9, 2}, {114, 1}, {113, 1}, {115, 1}}));

    // The fields have to be walked to find shapes and stacks, so an iterator that fails must fail
    // the whole tab.
    selection.Fields().iteratorFails = true;
    EXPECT_EQ(InitializeEffectsTab(selection, dialog, errorInfo), RWStatus::Failed);
}

}  // namespace
}  // namespace rw
