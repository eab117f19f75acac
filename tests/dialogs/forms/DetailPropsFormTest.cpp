/*
 * Drives the detail properties form without a user: the tests queue clicks, keys and inspections
 * on a scripted presenter, then load the form, and the queued steps play back while it waits. One
 * fixture loads the form directly and checks the two flags it takes and hands back by reference.
 * The other opens it through a layout's dialog call and checks what reaches the body, the undo
 * captions and the dirty flag. Steps therefore have to be queued before the load, and inspected
 * values exist only after it returns.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/RWRuntime.h"
#include "dialogs/CRWDefaultDialogs.h"
#include "dialogs/forms/frmRWDetailProps.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWBody.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "platform/forms/CCheckBox.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/ControlDesign.h"
#include "platform/forms/FormListing.h"
#include "platform/forms/FormServices.h"
#include "platform/messaging/CMessageService.h"
#include "support/ReportingRuntime.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Indexes into the chkValue control array, not values of a box; a checked box holds 1 and a
// cleared one 0.
constexpr int16_t kRenderHorizontally = 0;
constexpr int16_t kRepeatHeader = 1;

// What the two boxes show while the form waits.
struct Boxes {
    int16_t first;
    int16_t second;
    bool secondEnabled;
    // Lets ElementsAre compare whole snapshots, so a wrong lock state fails a test just as a wrong
    // check mark does.
    bool operator==(const Boxes&) const = default;
};

Boxes BoxesOf(CForm& form) {
    auto& second = form.Get<CCheckBox>("chkValue", kRepeatHeader);
    return {form.Get<CCheckBox>("chkValue", kRenderHorizontally).Value(), second.Value(), second.Enabled()};
}

class DetailPropsForm : public test::ReportingRuntime {
protected:
    // Both flags go in as the starting state of the boxes and come back changed only when the form
    // is left by OK. Queue the script first, because the call returns only after the form has been
    // left or has failed to load.
    RWStatus Run(bool& horizontal, bool& repeat) {
        form->LoadForm(horizontal, repeat, errorInfo, status);
        return status;
    }
    // Keeps what the boxes show at this point of the script.
    CScriptedFormPresenter& SeeBoxes() {
        // The lambda runs during Run, not here, so seen stays empty until then. Returning the
        // presenter lets the caller chain the step that follows the snapshot.
        return script->Inspect([this](CForm& shown) { seen.push_back(BoxesOf(shown)); });
    }

    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    // Declared after script because members are initialised in declaration order and the scope
    // takes the pointer.
    ScopedFormPresenter scope{script};
    std::shared_ptr<frmRWDetailProps> form = std::make_shared<frmRWDetailProps>();
    std::vector<Boxes> seen;
    ErrorInfoPtr errorInfo;
    // Starts as Failed, so a first Run that leaves the status untouched can't pass for Done or
    // NotApplicable.
    RWStatus status = RWStatus::Failed;
};

TEST_F(DetailPropsForm, TheFlagsSettleTheBoxesAndOKHandsTheBoxesBack) {
    // The expected boxes read first, second, second enabled. The horizontal flag alone decides the
    // lock: {false, true} gives {0, 1, true}, while both rows with horizontal set end in false.
    const struct {
        bool horizontal, repeat;
        Boxes shown;
    } cases[] = {
        {false, false, {0, 0, true}},
        {true, true, {1, 1, false}},
        {true, false, {1, 0, false}},  // the first box's click checks the second, the flag then clears it
        {false, true, {0, 1, true}},
    };
    for (const auto& c : cases) {
        // A fresh form and an empty seen keep the cases apart; the script is shared, so every
        // round queues its own snapshot and OK.
        form = std::make_shared<frmRWDetailProps>();
        seen.clear();
        SeeBoxes().Click({"cmdAction", RWLibraryForm::kOK});
        bool horizontal = c.horizontal, repeat = c.repeat;
        EXPECT_EQ(Run(horizontal, repeat), RWStatus::Done);
        EXPECT_THAT(seen, ElementsAre(c.shown)) << c.horizontal << c.repeat;
        // With no clicks the flags must survive the round trip, including {true, false}, where the
        // second box is locked yet still cleared.
        EXPECT_EQ(horizontal, c.horizontal);
        EXPECT_EQ(repeat, c.repeat);
        EXPECT_FALSE(form->Loaded());  // OK unloads it, after keeping the boxes
    }
    EXPECT_THAT(script->Failures(), IsEmpty());
}

TEST_F(DetailPropsForm, TheFirstBoxChecksAndLocksTheSecondAndClearingItUnlocksIt) {
    // Three snapshots around two clicks. The first click takes {0, 0, true} to {1, 1, false}; the
    // second clears only the first box and gives {0, 1, true}. The second box keeps its check mark
    // when unlocked, which is why repeat comes back true below.
    SeeBoxes()
        .Click({"chkValue", kRenderHorizontally});
    SeeBoxes()
        .Click({"chkValue", kRenderHorizontally});
    SeeBoxes().Click({"cmdAction", RWLibraryForm::kOK});
    bool horizontal = false, repeat = false;
    EXPECT_EQ(Run(horizontal, repeat), RWStatus::Done);
    EXPECT_THAT(seen, ElementsAre(Boxes{0, 0, true}, Boxes{1, 1, false}, Boxes{0, 1, true}));
    EXPECT_FALSE(horizontal);
    EXPECT_TRUE(repeat);
}

TEST_F(DetailPropsForm, CancelEscapeAndTheTitleBarWriteNothing) {
    const struct {
        const char* how;
        std::function<void(CScriptedFormPresenter&)> leave;
        // Cancel and the title bar unload the form, whereas Escape only hides it and leaves the
        // unloading to the caller.
        bool loadedAfter;
    } cases[] = {
        {"Cancel", [](CScriptedFormPresenter& s) { s.Click({"cmdAction", RWLibraryForm::kCancel}); }, false},
        // Without key preview Escape reaches the form only while no control has the focus.
        {"Escape", [](CScriptedFormPresenter& s) { s.FocusForm().Key(CFormUser::KeyEscape); }, true},
        {"title bar", [](CScriptedFormPresenter& s) { s.Close(); }, false},
    };
    for (const auto& c : cases) {
        form = std::make_shared<frmRWDetailProps>();
        // This one click checks both boxes, so a way out that wrote them back would turn both
        // flags true and be caught.
        script->Click({"chkValue", kRenderHorizontally});
        c.leave(*script);
        bool horizontal = false, repeat = false;
        EXPECT_EQ(Run(horizontal, repeat), RWStatus::NotApplicable) << c.how;
        EXPECT_FALSE(horizontal) << c.how;
        EXPECT_FALSE(repeat) << c.how;
        EXPECT_EQ(form->Loaded(), c.loadedAfter) << c.how;
    }
    EXPECT_THAT(script->Report(), IsEmpty());
}

TEST_F(DetailPropsForm, EscapeOnACheckBoxStaysWithTheBox) {
    // The steps after Escape work only if the form is still waiting. Had the key reached the form,
    // Run would answer NotApplicable and repeat would stay false.
    script->Focus({"chkValue", kRepeatHeader}).Key(CFormUser::KeyEscape).Check({"chkValue", kRepeatHeader}).Click(
        {"cmdAction", RWLibraryForm::kOK});
    bool horizontal = false, repeat = false;
    EXPECT_EQ(Run(horizontal, repeat), RWStatus::Done);
    EXPECT_TRUE(repeat);
}

TEST_F(DetailPropsForm, TheFormIsListedAsItWaitsWithItsCaptionsTabOrderAndPlaces) {
    std::string listing;
    // The listing is taken while the form waits, before Close unloads it.
    script->Inspect([&](CForm& shown) { listing = ListForm(shown); }).Close();
    bool horizontal = true, repeat = false;
    Run(horizontal, repeat);
    // Positions and sizes must fit the inner size: the Help button ends at 4800 + 1110 = 5910 of
    // 6030 across, and at 840 + 325 = 1165 of 1290 down.
    EXPECT_EQ(listing,
              "form frmRWDetailProps \"Detail Properties\", inner size 6030 x 1290, fixed border, no key preview\n"
              "control                kind               left     top   width  height  tab  text\n"
              "chkValue(0)            check box           180     180    4575     255    0  \"Render the details horizontally\"\n"
              "chkValue(1)            check box           360     480    4575     255    1  \"Repeat the detail header\"\n"
              "cmdAction(0)           button             2400     840    1110     325    2  \"OK\"\n"
              "cmdAction(1)           button             3600     840    1110     325    3  \"Cancel\"\n"
              "cmdAction(2)           button             4800     840    1110     325    4  \"Help\"\n");
}

// A message service without the text of one id.
class ServiceWithoutText : public CMessageService {
public:
    explicit ServiceWithoutText(int32_t missing) : missing_(missing) {}
    std::string GetString(int32_t resourceId) override {
        // Throwing for a single id leaves the other captions to the base service, so a test can
        // tell a fallback for one caption from a fallback for all.
        if (resourceId == missing_) throw RWError(5, "no text");
        return CMessageService::GetString(resourceId);
    }

private:
    int32_t missing_;
};

TEST_F(DetailPropsForm, ACaptionWithoutTextKeepsItsDesignText) {
    ScopedComponent service(clsid::MessageService, [] { return std::make_shared<ServiceWithoutText>(7752); });
    // Has to follow the registration above, since a runtime already set up on this thread could
    // still hold the ordinary service.
    RWRuntime::ResetForThread();
    std::vector<std::string> captions;
    script->Inspect([&](CForm& shown) {
        for (const auto& control : shown.Controls()) captions.push_back(control->Caption());
        captions.push_back(shown.Caption());
    });
    bool horizontal = false, repeat = false;
    Run(horizontal, repeat);
    // Only the first box falls back: "Render horizontally" is its design text, where the listing
    // test shows "Render the details horizontally". One failed lookup must not stop the captions
    // after it.
    EXPECT_THAT(captions, ElementsAre("Render horizontally", "Repeat the detail header", "OK", "Cancel", "Help",
                                      "Detail Properties"));
}

// The detail form with a design that lost its second box.
class DetailPropsWithoutSecondBox : public frmRWDetailProps {
protected:
    void Design() override {
        // chkValue still exists with index 0, so asking for index 1 fails as a subscript out of
        // range.
        static constexpr ControlDesign kControls[] = {
            {ControlKind::CheckBox, "chkValue", 0, 180, 180, 4575, 255},
            {ControlKind::CommandButton, "cmdAction", 0, 2400, 840, 1110, 325},
        };
        DesignControls(*this, kControls);
    }
};

TEST_F(DetailPropsForm, FailingToPutTheFlagsInAnswersThreeWithoutShowingTheForm) {
    form = std::make_shared<DetailPropsWithoutSecondBox>();
    bool horizontal = true, repeat = true;
    EXPECT_EQ(Run(horizontal, repeat), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), errors::SubscriptOutOfRange);
    // The error comes up before the form reaches the presenter, so no step needs queuing here.
    EXPECT_THAT(script->Shown(), IsEmpty());
    EXPECT_TRUE(horizontal);
    EXPECT_TRUE(repeat);
    ASSERT_FALSE(reporter->Records().empty());
    // The record names the base class although the object is of the derived one.
    EXPECT_EQ(reporter->Records().back().className, "frmRWDetailProps");
    EXPECT_EQ(reporter->Records().back().procedureName, "InitializeControls");
}

// The library's own dialogs, keeping the detail form they made.
class KeepingDialogs : public CRWDefaultDialogs {
public:
    // Keeps a second owner of the form, so a test can ask whether it is still loaded after the
    // dialog call has returned.
    std::shared_ptr<frmRWDetailProps> NewDetailProps() override { return made = CRWDefaultDialogs::NewDetailProps(); }
    std::shared_ptr<frmRWDetailProps> made;
};

// A layout grouped by region with its detail strip selected, whose detail dialog is the real form.
class DetailPropsDialog : public test::Layouts {
protected:
    DetailPropsDialog() {
        sales->AddWorkingSetObject(region, "Region");
        auto banded = builder.AddBandedDefinition("Grouped", {{region}});
        banded.definition->OwnDatasets()->Add(sales, true);
        // EXPECT_TRUE, because the ASSERT macros return from the function and can't be used in a
        // constructor.
        EXPECT_TRUE(Load(banded.definition));
        layout = LayoutAt(1);
        body = layout->Body();
        layout->Selection()->SelectSubsection(body->Detail()->Subsections()->ItemByIndex(1), errorInfo, status);
        // Setting up may leave undo captions and a dirty document behind; clearing both last means
        // the tests see only what the dialog does.
        services->manager->captions.clear();
        document->SetIsDirty(false);
    }
    RWStatus Show(const std::string& caption = {}) {
        layout->ShowDetailPropertiesDialog(caption, errorInfo, status);
        return status;
    }

    std::shared_ptr<KeepingDialogs> dialogs = std::make_shared<KeepingDialogs>();
    ScopedDialogs dialogsScope{dialogs};
    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    ScopedFormPresenter presenterScope{script};
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWBody> body;
};

TEST_F(DetailPropsDialog, CheckingTheFirstBoxIsOneStepUnderTheCallersCaptionOrTheDefault) {
    const struct {
        std::string caption;
        std::string undoCaption;
    } cases[] = {{"", "Detail Properties"}, {"Side by side", "Side by side"}};
    for (const auto& c : cases) {
        // The previous case leaves both properties true. Without this reset the click would clear
        // the first box instead of checking it. The captions are cleared after the setters, so
        // that a step they record isn't counted.
        body->SetRenderChildrenHorizontally(false);
        body->SetRepeatDetailHeader(false);
        services->manager->captions.clear();
        script->Click({"chkValue", kRenderHorizontally}).Click({"cmdAction", RWLibraryForm::kOK});
        EXPECT_EQ(Show(c.caption), RWStatus::Done);
        EXPECT_TRUE(body->RenderChildrenHorizontally());
        EXPECT_TRUE(body->RepeatDetailHeader());
        // Two properties change, yet exactly one caption is expected, and no undo group may stay
        // open.
        EXPECT_EQ(services->manager->captions, std::vector<std::string>{c.undoCaption});
        EXPECT_EQ(services->manager->openGroups, 0);
        EXPECT_FALSE(dialogs->made->Loaded());
    }
}

TEST_F(DetailPropsDialog, OKWithoutAChangeCancelAndEscapeChangeNothing) {
    // The last two ways check the second box first, so there is a change to throw away.
    const std::function<void(CScriptedFormPresenter&)> ways[] = {
        [](CScriptedFormPresenter& s) { s.Click({"cmdAction", RWLibraryForm::kOK}); },
        [](CScriptedFormPresenter& s) {
            s.Click({"chkValue", kRepeatHeader}).Click({"cmdAction", RWLibraryForm::kCancel});
        },
        [](CScriptedFormPresenter& s) { s.Click({"chkValue", kRepeatHeader}).FocusForm().Key(CFormUser::KeyEscape); },
    };
    for (const auto& way : ways) {
        way(*script);
        // OK on unchanged boxes is NotApplicable here, although the form itself answers Done to
        // it: the layout's call reports whether anything changed.
        EXPECT_EQ(Show(), RWStatus::NotApplicable);
        EXPECT_FALSE(body->RenderChildrenHorizontally());
        EXPECT_FALSE(body->RepeatDetailHeader());
        EXPECT_THAT(services->manager->captions, IsEmpty());
        EXPECT_FALSE(document->IsDirty());
        EXPECT_FALSE(dialogs->made->Loaded());  // the caller unloads it, also after Escape hid it
    }
    EXPECT_THAT(script->Failures(), IsEmpty());
}

}  // namespace
}  // namespace rw
