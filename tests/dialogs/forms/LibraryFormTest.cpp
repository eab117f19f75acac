/*
 * Tests the frame shared by the library's forms: how a run prepares, shows and ends a form, and
 * how it answers for accepted, cancelled and failed. A small probe form supplies the steps a real
 * form would: preparing the controls, accepting, and reading the result back. Traits passed to its
 * constructor switch the frame's behaviour, and errors set on the probe make its steps fail. The
 * script plays the user, a viewer collects the help requests, and the reporter tells which errors
 * were displayed or recorded.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/forms/RWLibraryForm.h"
#include "platform/desktop/CHelpViewer.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/CTextBox.h"
#include "platform/forms/ControlDesign.h"
#include "platform/forms/FormServices.h"
#include "reportwriting/IHelpViewer.h"
#include "support/ErrorOf.h"
#include "core/RWRuntime.h"
#include "support/ReportingRuntime.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both numbers have the top bit set, so they are written as unsigned and cast to the negative
// values an int32_t holds. The tests show the first closing the form and the second leaving it
// open.
constexpr int32_t kFatalServerError = static_cast<int32_t>(0x80043017u);
constexpr int32_t kOtherServerError = static_cast<int32_t>(0x80041B0Du);
constexpr int16_t kShift = CFormUser::ShiftMask;

// A form on the frame with one text box; it sees keys first, hides on OK and Cancel, and its
// preparation and OK fail when told to.
constexpr RWLibraryFormTraits kProbe{"frmProbe", 124, 3, true, true, false, true, true};

// Its LoadForm hands two steps to RunLoadForm. The first fills the text box and reports Done; if
// it fails, the form is not shown. The second copies the text back to the caller's string and runs
// only after an accepted OK, so cancelling leaves the string alone.
class ProbeForm : public RWLibraryForm {
public:
    explicit ProbeForm(const RWLibraryFormTraits& traits = kProbe) : RWLibraryForm(traits) {
        // Records the keys that reach the text box, which lets a test tell those the form has kept
        // for itself.
        Events().OnControlKeyDown("txtValue", [this](int16_t, int16_t& keyCode, int16_t) { keysSeen.push_back(keyCode); });
    }
    // Edits `value`; answers the result.
    int32_t LoadForm(std::string& value, ErrorInfoPtr& errorInfo) {
        const auto prepare = [&](ErrorInfoPtr& stepError, RWStatus& status) {
            // Counted before the error is looked at, so 0 means that the run never got as far as
            // preparing.
            ++prepared;
            if (prepareError) {
                stepError = prepareError;
                return;
            }
            Get<CTextBox>("txtValue").SetText(value);
            status = RWStatus::Done;
        };
        const auto readBack = [&](ErrorInfoPtr&, RWStatus& status) {
            value = Get<CTextBox>("txtValue").Text();
            status = RWStatus::Done;
        };
        return RunLoadForm(errorInfo, prepare, readBack);
    }

    ErrorInfoPtr prepareError;
    std::vector<ErrorInfoPtr> acceptErrors;  // OK fails with each in turn
    int prepared = 0;
    std::vector<int16_t> keysSeen;

protected:
    void Design() override {
        static constexpr ControlDesign kControls[] = {
            {ControlKind::TextBox, "txtValue", -1, 120, 120, 3000, 285},
            {ControlKind::CommandButton, "cmdAction", kOK, 120, 600, 1110, 325, "OK"},
            {ControlKind::CommandButton, "cmdAction", kCancel, 1320, 600, 1110, 325, "Cancel"},
            {ControlKind::CommandButton, "cmdAction", kHelp, 2520, 600, 1110, 325, "Help"},
        };
        DesignControls(*this, kControls);
    }
    void AcceptChanges(ErrorInfoPtr& errorInfo, RWStatus& status) override {
        if (acceptErrors.empty()) {
            status = RWStatus::Done;
            return;
        }
        errorInfo = acceptErrors.front();
        // Each error is used up by one OK: with two in the list, the third OK is accepted.
        acceptErrors.erase(acceptErrors.begin());
        status = RWStatus::Failed;
    }
};

// An error handler whose search for the help file fails. The test puts it in place of the usual
// handler, so displayed errors are then found here and not in the reporter.
class NoHelpFile : public CErrorHandler {
public:
    void GetHelpFile(int32_t, std::string&, std::shared_ptr<ICallContext>& context, RWStatus& status) override {
        context = std::make_shared<rw::ErrorInfo>(53, "The help file is missing", "test");
        status = RWStatus::Failed;
    }
};

class LibraryForm : public test::ReportingRuntime {
protected:
    int32_t Run(std::string& value) { return form->LoadForm(value, errorInfo); }
    ErrorInfoPtr ServerError(int32_t number) { return std::make_shared<rw::ErrorInfo>(number, "server says no", "server"); }

    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    ScopedFormPresenter scope{script};
    std::shared_ptr<CHelpViewer> viewer = std::make_shared<CHelpViewer>();
    ScopedComponent viewerComponent{clsid::HelpViewer, [this] { return viewer; }};
    // Has to be owned by a shared_ptr; the run refuses a form that is not.
    std::shared_ptr<ProbeForm> form = std::make_shared<ProbeForm>();
    ErrorInfoPtr errorInfo;
    std::string value = "before";
};

TEST_F(LibraryForm, OKHandsTheEditBackWithOne) {
    script->Type("txtValue", "after").Click({"cmdAction", RWLibraryForm::kOK});
    EXPECT_EQ(Run(value), RWLibraryForm::kAccepted);
    EXPECT_EQ(value, "after");
    EXPECT_EQ(errorInfo, nullptr);
    EXPECT_TRUE(form->Loaded());  // it hides itself; its caller unloads it
    ASSERT_EQ(reporter->Registered().size(), 1u);
    EXPECT_EQ(reporter->Registered()[0].form.lock(), form);
    EXPECT_TRUE(reporter->Registered()[0].flag);
}

TEST_F(LibraryForm, EveryWayOfCancellingAnswersTwoAndWritesNothing) {
    // The last case queues no step that ends the form: a script that runs out counts as
    // cancelling.
    const struct {
        const char* how;
        std::function<void(CScriptedFormPresenter&)> cancel;
    } cases[] = {
        {"Cancel", [](CScriptedFormPresenter& s) { s.Click({"cmdAction", RWLibraryForm::kCancel}); }},
        {"Escape", [](CScriptedFormPresenter& s) { s.Key(CFormUser::KeyEscape); }},
        {"title bar", [](CScriptedFormPresenter& s) { s.Close(); }},
        {"end of the script", [](CScriptedFormPresenter&) {}},
    };
    for (const auto& c : cases) {
        form = std::make_shared<ProbeForm>();
        script->Type("txtValue", "edited");
        c.cancel(*script);
        EXPECT_EQ(Run(value), RWLibraryForm::kCancelled) << c.how;
        EXPECT_EQ(value, "before") << c.how;
        EXPECT_EQ(errorInfo, nullptr) << c.how;
    }
    EXPECT_THAT(script->Failures(), IsEmpty());
}

TEST_F(LibraryForm, EscapeWithAModifierDoesNothingAndAFormWithoutEscapeIgnoresIt) {
    // Both key presses are ignored, since Escape counts only without modifiers; the typing and the
    // OK after them show that the form is still open.
    script->Key(CFormUser::KeyEscape, kShift)
        .Key(CFormUser::KeyEscape, CFormUser::CtrlMask | CFormUser::AltMask)
        .Type("txtValue", "kept")
        .Click({"cmdAction", RWLibraryForm::kOK});
    EXPECT_EQ(Run(value), RWLibraryForm::kAccepted);
    EXPECT_EQ(value, "kept");

    RWLibraryFormTraits noEscape = kProbe;
    noEscape.handlesEscape = false;
    form = std::make_shared<ProbeForm>(noEscape);
    script->Key(CFormUser::KeyEscape).Click({"cmdAction", RWLibraryForm::kOK});
    EXPECT_EQ(Run(value), RWLibraryForm::kAccepted);
}

TEST_F(LibraryForm, F1OpensTheTopicAndTheFocusedControlNeverSeesIt) {
    // F1 works with Shift as well. The A proves that the text box's handler is working, so the
    // absence of F1 from the recorded keys means the form kept it. One request comes from F1 and
    // one from the Help button.
    script->Focus("txtValue").Key(CFormUser::KeyF1, kShift).Key('A').Click({"cmdAction", RWLibraryForm::kHelp}).Close();
    EXPECT_EQ(Run(value), RWLibraryForm::kCancelled);
    EXPECT_THAT(form->keysSeen, ElementsAre('A'));
    ASSERT_EQ(viewer->Requests().size(), 2u);
    for (const auto& request : viewer->Requests()) {
        EXPECT_EQ(request.helpFile, CErrorHandler::kLibraryHelpFile);
        EXPECT_EQ(request.command, 1);
        EXPECT_EQ(request.topic, 124);
        EXPECT_EQ(request.windowHandle, form->WindowHandle());
    }
}

TEST_F(LibraryForm, AFormWithoutATopicLooksTheHelpFileUpAndOpensNothing) {
    RWLibraryFormTraits noTopic = kProbe;
    // A topic of 0 means there is none to open. The help file is still found here, so no error is
    // displayed either.
    noTopic.helpTopic = 0;
    form = std::make_shared<ProbeForm>(noTopic);
    script->Key(CFormUser::KeyF1).Close();
    Run(value);
    EXPECT_THAT(viewer->Requests(), IsEmpty());
    EXPECT_THAT(reporter->Displayed(), IsEmpty());
}

TEST_F(LibraryForm, WithoutAHelpFileTheLookupsErrorIsShownAndTheFormStays) {
    auto noHelp = std::make_shared<NoHelpFile>();
    RWRuntime::Current()->ErrorHandler() = noHelp;
    // Index 0 is the OK button, which ends the form once the typing has shown that the failed help
    // did not close it.
    script->Click({"cmdAction", RWLibraryForm::kHelp}).Type("txtValue", "still open").Click({"cmdAction", 0});
    EXPECT_EQ(Run(value), RWLibraryForm::kAccepted);
    EXPECT_EQ(value, "still open");
    EXPECT_THAT(noHelp->Displayed(), ElementsAre("The help file is missing"));
    EXPECT_THAT(viewer->Requests(), IsEmpty());
}

TEST_F(LibraryForm, AFatalServerErrorDuringOKClosesWithThreeAndThatError) {
    form->acceptErrors = {ServerError(kFatalServerError)};
    // The last step must not be reached: the OK before it has to close the form.
    script->Type("txtValue", "lost").Click({"cmdAction", RWLibraryForm::kOK}).Inspect([](CForm&) { FAIL() << "still open"; });
    EXPECT_EQ(Run(value), RWLibraryForm::kFailed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), kFatalServerError);
    EXPECT_EQ(form->ErrorInfo(), nullptr);  // let go once LoadForm ended
    EXPECT_EQ(value, "before");
    // The fatal error goes to the caller instead of being displayed.
    EXPECT_THAT(reporter->Displayed(), IsEmpty());
}

TEST_F(LibraryForm, AnyOtherErrorIsShownAndTheUserMayTryAgain) {
    form->acceptErrors = {ServerError(kOtherServerError), ServerError(1004)};
    script->Click({"cmdAction", RWLibraryForm::kOK})
        .Click({"cmdAction", RWLibraryForm::kOK})
        .Type("txtValue", "third time")
        .Click({"cmdAction", RWLibraryForm::kOK});
    EXPECT_EQ(Run(value), RWLibraryForm::kAccepted);
    EXPECT_EQ(value, "third time");
    EXPECT_THAT(reporter->Displayed(), ElementsAre("server says no", "server says no"));
    // Errors the user has already seen are not handed to the caller once a later OK succeeds.
    EXPECT_EQ(errorInfo, nullptr);
}

TEST_F(LibraryForm, AFailingPreparationAnswersThreeWithoutShowingTheForm) {
    form->prepareError = ServerError(1004);
    EXPECT_EQ(Run(value), RWLibraryForm::kFailed);
    EXPECT_EQ(errorInfo, form->prepareError);
    EXPECT_THAT(script->Shown(), IsEmpty());
    EXPECT_EQ(value, "before");
}

TEST_F(LibraryForm, AFormNotMadeSharedFailsWithThreeAndAReport) {
    ProbeForm onTheStack;
    EXPECT_EQ(onTheStack.LoadForm(value, errorInfo), RWLibraryForm::kFailed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(onTheStack.prepared, 0);
    ASSERT_FALSE(reporter->Records().empty());
    EXPECT_EQ(reporter->Records().back().className, "frmProbe");
    EXPECT_EQ(reporter->Records().back().procedureName, "LoadForm");
}

TEST_F(LibraryForm, SetTabIndexSwitchesTheTabStopOnAndCountsOn) {
    auto& box = form->Get<CTextBox>("txtValue");
    box.SetTabStop(false);
    // The index is handed out and then moved on: the button gets 0, the text box 1, and 2 is left
    // for the next control.
    int16_t index = 0;
    form->SetTabIndex(form->Control("cmdAction", 2), index);
    form->SetTabIndex(box, index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(form->Control("cmdAction", 2).TabIndex(), 0);
    EXPECT_EQ(box.TabIndex(), 1);
    EXPECT_TRUE(box.TabStop());
}

TEST(LibraryFormTraits, EachFormOfTheLibraryHasItsRowAndNoOtherNameHas) {
    EXPECT_EQ(RWLibraryFormTraitsOf("frmRWDetailProps").helpTopic, 124);
    EXPECT_FALSE(RWLibraryFormTraitsOf("frmRWDetailProps").keyPreview);
    EXPECT_TRUE(RWLibraryFormTraitsOf("frmRWDetailProps").unloadsOnClose);
    EXPECT_EQ(RWLibraryFormTraitsOf("frmRWHyperlinkEditor").buttons, 12);
    // An unknown name raises an error instead of giving empty traits, so a misspelt form name
    // shows up at once.
    EXPECT_EQ(test::ErrorOf([] { RWLibraryFormTraitsOf("frmRWNothing"); }), errors::SubscriptOutOfRange);
}

}  // namespace
}  // namespace rw
