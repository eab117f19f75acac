/*
 * Checks the format dialog, which holds targets that each carry the full range of numbered items.
 * The caller fills items with Initialize and SetEnabled, a script run by Show may act as the user,
 * and State and Value then read back the outcome. Failed lookups raise error 9, while a failing
 * Show returns 3 and leaves its error in the context.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/dialogs/CFormatDialog.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

// Gives 0 when nothing was raised, so a comparison with 9 also fails on silence. Only RWError is
// caught; other exceptions go on to the test framework.
int32_t RaisedNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const RWError& error) {
        return error.Number();
    }
    return 0;
}

TEST(FormatDialog, EveryTargetHoldsEveryItemFromCreationAndFindsAddedTargetsByName) {
    auto dialog = CreateComponent<IFormatDialog>(clsid::FormatDialog);
    const auto title = dialog->AddTarget("Title");
    // Target 1 exists from creation and the added one becomes number 2, so the name and the 2
    // reach the same target.
    for (const auto& target : {dialog->Target(1), dialog->Target("Title"), dialog->Target(2)}) {
        for (int32_t id = kFirstFormatItem; id <= kLastFormatItem; ++id) {
            ASSERT_TRUE(target->Item(id)) << id;
            EXPECT_TRUE(target->Item(id)->Enabled()) << id;
        }
        EXPECT_EQ(RaisedNumber([&] { target->Item(kLastFormatItem + 1); }), 9);
        EXPECT_EQ(RaisedNumber([&] { target->Item(0); }), 9);
    }
    EXPECT_EQ(dialog->Target("Title"), title);
    // The dialog's own Item is a short way to the items of its first target.
    EXPECT_EQ(dialog->Item(21), dialog->Target(1)->Item(21));
    EXPECT_NE(title->Item(21), dialog->Item(21));
    // Names must match in case: "title" does not find "Title".
    EXPECT_EQ(RaisedNumber([&] { dialog->Target("title"); }), 9);
    EXPECT_EQ(RaisedNumber([&] { dialog->Target(3); }), 9);
}

TEST(FormatDialog, AnItemReadsBackTheUsersChoiceOnlyWhenInitialisedAndEnabled) {
    // The user's 12 comes back only in the first case. A disabled item reads back its start, Mixed
    // with no value, although a choice was made. An item never initialised ignores the choice too
    // and reads Value with Empty, the state it was created in.
    const struct {
        const char* name;
        bool initialise;
        bool enabled;
        bool choose;
        int32_t state;
        Variant value;
    } cases[] = {
        {"chosen", true, true, true, formatitemstate::Value, 12},
        {"left alone", true, true, false, formatitemstate::Mixed, Variant()},
        {"disabled", true, false, true, formatitemstate::Mixed, Variant()},
        {"never initialised", false, true, true, formatitemstate::Value, Variant()},
    };
    for (const auto& c : cases) {
        CFormatDialog dialog;
        const auto item = dialog.ShownTarget(1)->Shown(21);
        if (c.initialise) item->Initialize(formatitemstate::Mixed);
        item->SetEnabled(c.enabled);
        if (c.choose) item->Choose(formatitemstate::Value, 12);
        EXPECT_EQ(item->State(), c.state) << c.name;
        EXPECT_EQ(item->Value(), c.value) << c.name;
        EXPECT_EQ(item->Enabled(), c.enabled) << c.name;
    }

    CFormatDialog dialog;
    const auto item = dialog.ShownTarget(1)->Shown(10);
    item->Initialize(formatitemstate::Value, 4);
    EXPECT_EQ(item->InitialState(), formatitemstate::Value);
    // The start is kept apart from the later choice, so both can be read.
    EXPECT_EQ(item->InitialValue(), Variant(4));
    item->Choose(formatitemstate::Value, 3);
    item->Initialize(formatitemstate::Default);  // filled again: the earlier choice is gone
    EXPECT_EQ(item->State(), formatitemstate::Default);
    EXPECT_TRUE(item->Value().IsEmpty());
}

TEST(FormatDialog, ShowRunsTheScriptWhichMayFailWithErrorInformation) {
    CFormatDialog headless;
    std::shared_ptr<ICallContext> context;
    UnknownPtr formatObject;
    // Without a script Show answers 2, and the dialog still counts as shown.
    EXPECT_EQ(headless.Show(context, 30, formatObject), 2);
    EXPECT_TRUE(headless.Shown());

    int32_t maskSeen = 0;
    CFormatDialog failing([&](CFormatDialog& dialog, int32_t tabMask, std::shared_ptr<ICallContext>& callContext) {
        maskSeen = tabMask;
        // Checked inside the script, since the caption must be in place by the time the user sees
        // the dialog.
        EXPECT_EQ(dialog.Caption(), "Format");
        callContext = std::make_shared<ErrorInfo>(5, "no tab", "dialog");
        return 3;
    });
    failing.SetCaption("Format");
    // The mask reaches the script unchanged, and the script's return code and context come back
    // out to the caller.
    EXPECT_EQ(failing.Show(context, 3904, formatObject), 3);
    EXPECT_EQ(maskSeen, 3904);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->AsErrorInfo()->Number(), 5);
}

}  // namespace
}  // namespace rw
