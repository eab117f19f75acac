/*
 * Checks how a single property travels between the selection and one item of the format dialog, in
 * both directions. InitializeFormatProperty turns the selection's common value into the item's
 * starting state, and AddChangedPropToCollection compares the user's choice with that start and
 * collects only a difference. RoundTrip joins the two around a scripted choice, so reading back
 * depends on the filling done just before it.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/modRWFormatDlg.h"
#include "support/FormatTableSelection.h"
#include "platform/dialogs/CFormatDialog.h"

namespace rw {
namespace {

using Pairs = test::PropPairs;
using test::PairsOf;

// The tests change the common value between cases but keep one dialog, so each case relies on
// filling the item again to replace what the previous case left in it.
class FormatDialogItems : public ::testing::Test {
protected:
    // Fills `itemId` from the selection's value of `propertyId`, lets the user choose, reads it back.
    Pairs RoundTrip(int32_t itemId, int32_t propertyId, const std::function<void(CFormatDialogItem&)>& user,
                    bool useDefault = false) {
        CFormatDialogTarget& target = *dialog.ShownTarget(1);
        // useDefault is passed for both trailing flags, so a round trip either has the two on
        // together or has neither.
        EXPECT_EQ(InitializeFormatProperty(selection, propertyId, target, itemId, errorInfo, useDefault, useDefault),
                  RWStatus::Done);
        user(*target.Shown(itemId));
        auto values = std::make_shared<CRWPropValues>();
        // Reset because the read-back reports through it, and a value from an earlier round trip
        // would hide a missing report.
        defaultSeen = false;
        EXPECT_EQ(AddChangedPropToCollection(target, itemId, propertyId, *values, errorInfo, defaultSeen), RWStatus::Done);
        return PairsOf(*values);
    }

    test::FormatTableSelection selection;
    CFormatDialog dialog;
    ErrorInfoPtr errorInfo;
    bool defaultSeen = false;
};

// Model and dialog number alignments differently. Item 10 shows 0 as 2, 1 as 4 and 2 as 3, while 7
// has no counterpart and passes through; item 11 shows 0 as 1. Item 13 turns -90 into true, also
// when it arrives as text, and other values into false.
TEST_F(FormatDialogItems, FillsFromTheCommonValueAndConvertsAlignmentAndDirection) {
    const struct {
        int32_t itemId;
        Variant model;
        int32_t state;
        Variant shown;
    } cases[] = {
        {10, 0, formatitemstate::Value, 2}, {10, 1, formatitemstate::Value, 4}, {10, 2, formatitemstate::Value, 3},
        {10, 7, formatitemstate::Value, 7}, {11, 0, formatitemstate::Value, 1}, {11, 2, formatitemstate::Value, 3},
        {13, -90, formatitemstate::Value, true}, {13, 0, formatitemstate::Value, false},
        {13, "-90", formatitemstate::Value, true}, {13, "down", formatitemstate::Value, false},
        {21, 10, formatitemstate::Value, 10}, {21, Variant(), formatitemstate::Mixed, Variant()},
    };
    for (const auto& c : cases) {
        // The same property id serves all the cases, so the conversion is seen to follow the item
        // id and not the property.
        selection.common = {{1000, c.model}};
        const auto item = dialog.ShownTarget(1)->Shown(c.itemId);
        ASSERT_EQ(InitializeFormatProperty(selection, 1000, *dialog.ShownTarget(1), c.itemId, errorInfo, false, false),
                  RWStatus::Done);
        EXPECT_TRUE(item->Enabled());
        EXPECT_EQ(item->InitialState(), c.state) << c.itemId;
        EXPECT_EQ(item->InitialValue(), c.shown) << c.itemId;
        EXPECT_EQ(item->MixedAllowed(), c.state == formatitemstate::Mixed) << c.itemId;
    }

    // A missing common value differs from an empty one. The empty Variant in the table gives an
    // enabled, mixed item, while no entry at all disables the item, and both answer Done.
    selection.common.clear();
    ASSERT_EQ(InitializeFormatProperty(selection, 1000, *dialog.ShownTarget(1), 21, errorInfo, false, false),
              RWStatus::Done);
    EXPECT_FALSE(dialog.Item(21)->Enabled());
}

TEST_F(FormatDialogItems, ReadsBackOnlyWhatTheUserChanged) {
    // Captures by value, because the returned function outlives this call's parameters.
    const auto choose = [](int32_t state, Variant value) {
        return [=](CFormatDialogItem& item) { item.Choose(state, value); };
    };
    const auto leave = [](CFormatDialogItem&) {};
    // An item that starts at 10 and is set to 10 writes nothing, but one that starts mixed writes
    // 10, since the fields did not share it. Alignment is converted back, so 3 becomes 2, and a
    // choice with no model value is written as an empty Variant. Going to mixed writes nothing;
    // going to default writes -1 as a 16-bit integer.
    const struct {
        const char* name;
        int32_t itemId;
        Variant model;
        std::function<void(CFormatDialogItem&)> user;
        Pairs written;
    } cases[] = {
        {"alignment unchanged", 10, 1, leave, {}},
        {"alignment to centre", 10, 1, choose(0, 3), {{61, 2}}},
        {"alignment without a model form", 10, 1, choose(0, 7), {{61, Variant()}}},
        {"direction switched off", 13, -90, choose(0, false), {{61, 0}}},
        {"mixed left alone", 21, Variant(), leave, {}},
        {"mixed set", 21, Variant(), choose(0, 12), {{61, 12}}},
        {"mixed set to the value of one", 21, Variant(), choose(0, 10), {{61, 10}}},
        {"set back to its value", 21, 10, choose(0, 10), {}},
        {"value made mixed", 21, 10, choose(2, Variant()), {}},
        {"value made default", 2, 3, choose(1, Variant()), {{61, Variant(int16_t{-1})}}},
    };
    for (const auto& c : cases) {
        selection.common = {{61, c.model}};
        EXPECT_EQ(RoundTrip(c.itemId, 61, c.user), c.written) << c.name;
    }
}

TEST_F(FormatDialogItems, TheDefaultStateIsSeenWhetherOrNotItChanged) {
    selection.common = {{88, -1}};
    // With the defaults switched on, -1 fills the item as default. Left alone it is no change, so
    // nothing is collected, yet defaultSeen must still be set.
    EXPECT_EQ(RoundTrip(2, 88, [](CFormatDialogItem&) {}, true), Pairs{});
    EXPECT_TRUE(defaultSeen);
    EXPECT_EQ(dialog.Item(2)->InitialState(), formatitemstate::Default);
    EXPECT_TRUE(dialog.ShownTarget(1)->Shown(2)->DefaultAllowed());
}

TEST_F(FormatDialogItems, AnItemIdOutsideTheDialogFailsWithErrorInformation) {
    selection.common = {{61, 1}};
    auto values = std::make_shared<CRWPropValues>();
    // Ids 58 and 0 lie on either side of the valid range, one tried for filling and the other for
    // reading back.
    EXPECT_EQ(InitializeFormatProperty(selection, 61, *dialog.ShownTarget(1), 58, errorInfo, false, false),
              RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 9);
    // Cleared so that the second check proves the read-back sets its own error.
    errorInfo.reset();
    EXPECT_EQ(AddChangedPropToCollection(*dialog.ShownTarget(1), 0, 61, *values, errorInfo, defaultSeen),
              RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(values->Count(), 0);
}

}  // namespace
}  // namespace rw
