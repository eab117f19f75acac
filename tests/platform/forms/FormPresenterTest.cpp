/*
 * Shows the sample form under the presenter in force and checks what is left once ShowModal
 * returns. In the scripted tests the steps are queued first, ShowModal then plays them against the
 * form, and the form's handlers append to `heard` as they run. The assertions come afterwards and
 * read that list, the form's state and the script's own record. The script clock runs on from one
 * form to the next. The listing test reads a form without showing it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormListing.h"
#include "platform/forms/FormServices.h"
#include "platform/forms/SampleForm.h"

namespace rw {
namespace {

using test::SampleForm;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The sample form run by a script; OK hides it, and the timer ticks every 50 ms from the start.
class ScriptedPresenter : public ::testing::Test {
protected:
    ScriptedPresenter() {
        // Takes the place of the click handler SampleForm registers for cmdAction: one click
        // leaves one entry in `heard`, so this handler has to call Hear itself. Index 1 is
        // recorded but leaves the form up.
        form->Events().OnClick("cmdAction", [this](int16_t index) {
            form->Hear("click", "cmdAction", index);
            if (index == 0) form->Hide();
        });
    }
    void StartTimer(bool once) {
        auto& timer = form->Get<CTimer>("tmrTick");
        timer.SetInterval(50);
        timer.SetEnabled(true);
        // The handler keeps a reference to a timer owned by the form it is registered on. With
        // `once` it switches that timer off from inside the first tick.
        form->Events().OnTimer("tmrTick", [this, once, &timer](int16_t) {
            form->heard.push_back("tick at " + std::to_string(script->Now()));
            if (once) timer.SetEnabled(false);
        });
    }

    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    // Members are destroyed in reverse order, so the form goes before the scope, and the scope
    // before `script`.
    ScopedFormPresenter scope{script};
    std::shared_ptr<SampleForm> form = std::make_shared<SampleForm>();
};

TEST(HeadlessFormPresenter, ClosesEachFormThroughItsTitleBar) {
    SampleForm form;
    form.Get<CCheckBox>("chkOpen").SetValue(CCheckBox::Checked);
    // No step or handler hides the form here, so ShowModal must return by itself, with the form
    // unloaded and no time passed.
    form.ShowModal();
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(FormPresenter().Now(), 0);
}

TEST_F(ScriptedPresenter, StepsRunInOrderFromTheFirstControlThatTakesTheFocus) {
    std::string focused;
    // Inspect comes first because Type would move the focus itself. lblName precedes txtName in
    // the design, but a label takes no focus.
    script->Inspect([&](CForm& shown) { focused = shown.ActiveControl()->Reference(); })
        .Type("txtName", "Sales")
        .Choose({"lvwItems", 0}, 1)
        .Click({"cmdAction", 0});
    form->Get<CListView>("lvwItems", 0).AddItem(0, "k", "First");
    form->ShowModal();
    EXPECT_EQ(focused, "txtName");
    EXPECT_EQ(form->Get<CTextBox>("txtName").Text(), "Sales");
    EXPECT_THAT(form->heard, ElementsAre("item First", "click cmdAction(0)"));
    EXPECT_TRUE(script->Finished());
    EXPECT_THAT(script->Report(), IsEmpty());
    EXPECT_THAT(script->Shown(), ElementsAre("frmSample"));
    EXPECT_TRUE(form->Loaded());  // hidden, not unloaded
}

TEST_F(ScriptedPresenter, ATimerTicksOnScriptTimeUntilItsHandlerStopsIt) {
    for (const bool once : {false, true}) {
        // A fresh form gives an empty `heard`, but it also brings SampleForm's own click handler
        // back, so the hiding one is registered again.
        form = std::make_shared<SampleForm>();
        form->Events().OnClick("cmdAction", [this](int16_t) { form->Hide(); });
        StartTimer(once);
        const int64_t start = script->Now();
        script->Wait(120).Click({"cmdAction", 0});
        form->ShowModal();
        // With start 0, a wait of 120 covers ticks at 50 and 100; the next would fall at 150. The
        // second pass then starts at 120 and ticks at 170.
        std::vector<std::string> expected = {"tick at " + std::to_string(start + 50)};
        if (!once) expected.push_back("tick at " + std::to_string(start + 100));
        EXPECT_EQ(form->heard, expected) << once;
        EXPECT_EQ(script->Now(), start + 120);
    }
}

TEST_F(ScriptedPresenter, AScriptThatEndsWhileAFormWaitsClosesItAndSaysSo) {
    script->Check("chkOpen");
    form->ShowModal();
    EXPECT_FALSE(form->Loaded());
    EXPECT_THAT(script->Report(), ElementsAre("the script ended while frmSample waited: closed through its title bar"));
    EXPECT_THAT(script->Failures(), IsEmpty());
}

TEST_F(ScriptedPresenter, AStepOnAControlTheUserCannotReachFailsTheScript) {
    bool inspected = false;
    form->Control("cmdAction", 1).SetEnabled(false);
    script->Click({"cmdAction", 1}).Inspect([&](CForm&) { inspected = true; });
    form->ShowModal();
    // An ASSERT, since the next line reads element 0.
    ASSERT_EQ(script->Failures().size(), 1u);
    EXPECT_THAT(script->Failures()[0], HasSubstr("step 1 (click cmdAction(1)) failed on frmSample: error 5"));
    EXPECT_FALSE(inspected);
    EXPECT_FALSE(form->Loaded());
    EXPECT_THAT(form->heard, IsEmpty());
}

TEST_F(ScriptedPresenter, AFormShownFromAStepTakesTheNextSteps) {
    auto inner = std::make_shared<SampleForm>();
    form->Events().OnClick("cmdAction", [&](int16_t index) {
        if (index == 1) inner->ShowModal();
        if (index == 0) form->Hide();
    });
    // The first click opens `inner` from within the handler, so Type and Close act on `inner`.
    // Only then does the outer form get the last click, and its own txtName stays empty.
    script->Click({"cmdAction", 1}).Type("txtName", "inner").Close().Click({"cmdAction", 0});
    form->ShowModal();
    EXPECT_THAT(script->Shown(), ElementsAre("frmSample", "frmSample"));
    EXPECT_EQ(form->Get<CTextBox>("txtName").Text(), "");
    EXPECT_FALSE(inner->Loaded());
    EXPECT_TRUE(script->Finished());
    EXPECT_THAT(script->Report(), IsEmpty());
}

TEST_F(ScriptedPresenter, TheListingShowsEachControlWithItsPlaceTabIndexTextAndWhetherItIsHidden) {
    form->SetCaption("Sample");
    form->Get<CTextBox>("txtName").SetText("Sales");
    form->Get<COptionButton>("optKind", 1).SetVisible(false);
    const std::string listing = ListForm(*form);
    EXPECT_THAT(listing, HasSubstr("form frmSample \"Sample\", inner size 4000 x 3000, fixed border, no key preview\n"));
    // The numbers are left, top, width, height and tab index. The tab index is the control's row
    // in the design table counted from 0, so txtName has 1; a timer shows a dash.
    EXPECT_THAT(listing, HasSubstr("txtName                text box           1200     120    2000     285    1  \"Sales\"\n"));
    EXPECT_THAT(listing, HasSubstr("optKind(1)             option button       120     540    1200     255    4  \"Server\"  hidden\n"));
    EXPECT_THAT(listing, HasSubstr("tmrTick                timer                 0       0       0       0    -  \"\"\n"));
}

}  // namespace
}  // namespace rw
