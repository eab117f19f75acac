/*
 * Checks the properties dialog's items, lists and ranges, and its answer when no user is scripted.
 * An item gets its start from Initialize, which reports a refusal by status 3 and a context
 * instead of raising. It then reads back the user's choice if it was initialised and is enabled,
 * and its start otherwise. Item and Shown reach the same item, the first for the caller and the
 * second for the user's side.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/dialogs/CPropertiesDialog.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

TEST(PropertiesDialogStandIn, ItemsTakeAValueOrNoCommonValueAndReadBackTheirStartUnlessChosen) {
    CPropertiesDialog dialog;
    const auto item = dialog.Item(40);
    EXPECT_TRUE(item->Enabled());
    EXPECT_EQ(dialog.Item(40), item);  // the same item each time

    // State and value must fit together: Value needs a value, and Empty is one, while
    // NoCommonValue goes with a missing value. Value with a missing value, and state 2, are
    // refused.
    const struct {
        int32_t state;
        Variant value;
        int32_t status;
    } cases[] = {
        {propertiesitemstate::Value, Variant(7), 1},
        {propertiesitemstate::Value, Variant(), 1},  // Empty is a value
        {propertiesitemstate::NoCommonValue, Variant::Missing(), 1},
        {propertiesitemstate::Value, Variant::Missing(), 3},
        {2, Variant(7), 3},
    };
    for (const auto& c : cases) {
        std::shared_ptr<ICallContext> context;
        int32_t status = 0;
        // A good start comes first so that a refusal can be seen to keep it: after the refused
        // state 2 the item still reads Value.
        item->Initialize(propertiesitemstate::Value, context, Variant("before"), status);
        item->Initialize(c.state, context, c.value, status);
        EXPECT_EQ(status, c.status) << c.state;
        EXPECT_EQ(context != nullptr, c.status == 3) << c.state;
        EXPECT_EQ(item->InitialState(), c.status == 3 ? propertiesitemstate::Value : c.state);
    }

    // Never initialised: reads back what it started with, also after a choice.
    const auto fresh = dialog.Shown(41);
    fresh->Choose(propertiesitemstate::Value, 5);
    EXPECT_EQ(fresh->Value(), fresh->InitialValue());
    EXPECT_EQ(fresh->State(), fresh->InitialState());
    // Chosen on an initialised item: the choice; once disabled, the start again.
    std::shared_ptr<ICallContext> context;
    int32_t status = 0;
    item->Initialize(propertiesitemstate::Value, context, Variant(7), status);
    // The choice made through Shown is read through item: 9 while the item is enabled, and the
    // start, 7, once it is disabled.
    dialog.Shown(40)->Choose(propertiesitemstate::Value, 9);
    EXPECT_EQ(item->Value(), Variant(9));
    item->SetEnabled(false);
    EXPECT_EQ(item->Value(), Variant(7));
    EXPECT_THROW(dialog.Item(-1), RWError);
}

TEST(PropertiesDialogStandIn, ListsRangesAndTheHeadlessUser) {
    CPropertiesDialog dialog;
    const auto list = dialog.HeightModeList();
    list->Add("Fixed", 0);
    list->Add("Grow", 2);
    // Positions run from 1 to the count, so 2 is "Grow", and both 0 and 3 raise.
    EXPECT_EQ(list->Item(2)->Value(), 2);
    EXPECT_THROW(list->Item(0), RWError);
    EXPECT_THROW(list->Item(3), RWError);
    // Filling the height list leaves the width list empty.
    EXPECT_TRUE(dialog.WidthModeListEntries().Entries().empty());

    dialog.SetRange(0x8, 47, 4, 0.0, 56.0, 0.1);
    ASSERT_TRUE(dialog.Shown(47)->Range());
    // The range belongs to item 47, the second argument, and its maximum is the fifth.
    EXPECT_EQ(dialog.Shown(47)->Range()->maximum, 56.0);
    EXPECT_THROW(dialog.SetRange(0x8, 47, 3, 0.0, 1.0, 0.1), RWError);

    dialog.SetShowSize(true);
    EXPECT_TRUE(dialog.ShowSize());
    EXPECT_FALSE(dialog.ShowTooltip());

    // The default component cancels without a script, leaving the mask as it was.
    const auto made = CreateComponent<IPropertiesDialog>(clsid::PropertiesDialog);
    std::shared_ptr<ICallContext> context;
    // Show takes the mask by reference and may change it, so it starts at a value that a cancel
    // must leave alone.
    int32_t tabs = 6;
    int32_t result = 0;
    made->Show(context, tabs, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(tabs, 6);
}

}  // namespace
}  // namespace rw
