/*
 * Checks the message box, the error handler that displays through it, and the object selection
 * dialog, with nobody at the screen. A callback given to the constructor plays the user; without
 * one, the box picks its answer from the style and the dialog answers 2. The error handler is not
 * handed a box but creates one by class id, so its test registers a recording box for the scope.
 * Settings made through Selection() reach the dialog's callback as one structure, and the
 * callback's return code decides the status the caller sees.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/CMessageBox.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/TestServerObject.h"

namespace rw {
namespace {

TEST(MessageBox, HeadlessAnswersAsACautiousUser) {
    // The answer follows the buttons, not the icon added to them: Cancel where the set offers it,
    // No for yes and no, Ok where nothing else can be pressed.
    const struct {
        int32_t style;
        int32_t answer;
    } cases[] = {
        {msgbox::OkOnly + msgbox::Exclamation, msgbox::Ok},
        {msgbox::OkCancel, msgbox::Cancel},
        {msgbox::YesNoCancel + msgbox::Question, msgbox::Cancel},
        {msgbox::YesNo + msgbox::Question, msgbox::No},
        {5, msgbox::Cancel},  // retry or cancel
    };
    CMessageBox headless;
    for (const auto& c : cases) EXPECT_EQ(headless.Show("text", c.style, "title"), c.answer) << c.style;

    CMessageBox scripted([](const std::string& text, int32_t style, const std::string& title) {
        // A wrong text, style or title would answer No, so the Yes below proves that all three
        // arrive unchanged.
        return text == "Go?" && style == 36 && title == "T" ? msgbox::Yes : msgbox::No;
    });
    EXPECT_EQ(scripted.Show("Go?", 36, "T"), msgbox::Yes);
}

TEST(ErrorReporter, ShowsAnErrorThroughTheMessageBoxAndHandsItBack) {
    std::vector<std::string> shown;
    // The factory's callback writes to shown by reference, so shown is declared first and outlives
    // the registration.
    ScopedComponent box{clsid::MessageBox, [&] {
                            return std::make_shared<CMessageBox>([&](const std::string& text, int32_t style,
                                                                     const std::string& title) {
                                shown.push_back(text + "|" + std::to_string(style) + "|" + title);
                                return msgbox::Ok;
                            });
                        }};
    CErrorHandler reporter;
    const ErrorInfoPtr error = std::make_shared<ErrorInfo>(5, "It broke", "test");
    // With no text of its own the call shows the error's description; the second call's text
    // replaces it. Both hand back the same error object they were given.
    EXPECT_EQ(reporter.DisplayError(error, 48, "", "Product"), error);
    EXPECT_EQ(reporter.DisplayError(error, 16, "Own text", "Product"), error);
    EXPECT_THAT(shown, ::testing::ElementsAre("It broke|48|Product", "Own text|16|Product"));
    EXPECT_THAT(reporter.Displayed(), ::testing::ElementsAre("It broke", "Own text"));

    // A display that cannot be made hands back its own failure.
    ScopedComponent broken{clsid::MessageBox, []() -> UnknownPtr { return nullptr; }};
    // The newer registration hides the recording box, and its factory yields null, so the handler
    // has nothing to show the error with.
    const auto failure = reporter.DisplayError(error, 48, "", "Product");
    ASSERT_TRUE(failure);
    // 429 differs from the 5 of the error passed in, which tells the two apart.
    EXPECT_EQ(failure->Number(), 429);

    // An ErrorInfo serves as the session because the parameter takes any UnknownPtr; the test
    // needs only the same pointer back.
    const UnknownPtr session = std::make_shared<ErrorInfo>(0, "", "");
    EXPECT_EQ(reporter.BrowsingContext(session, 21), session);
}

TEST(ObjectSelectionDialog, KeepsItsSettingsAndCancelsHeadless) {
    CObjectSelectionDialog headless;
    headless.Selection()->AddSubtype(768, false);
    std::shared_ptr<IServerObject> picked;
    std::shared_ptr<ICallContext> context;
    EXPECT_EQ(headless.Run(nullptr, picked, nullptr, context), 2);
    // Selection() gives the same object at each call, so settings made through one call hold for
    // the next.
    EXPECT_EQ(headless.Selection(), headless.Selection());

    ObjectSelectionSettings seen;
    CObjectSelectionDialog scripted(nullptr, [&](const ObjectSelectionSettings& settings, std::shared_ptr<IServerObject>&,
                                                 std::shared_ptr<ICallContext>&) {
        // Copied out here so that the checks can run after Run has returned.
        seen = settings;
        return 1;
    });
    const auto selection = scripted.Selection();
    selection->AddSubtype(768, false);
    selection->AddSubtype(770, true);
    selection->SetBooleanOption(true);
    selection->SetLongOption(4);
    selection->SetCaption("Pick");
    EXPECT_EQ(scripted.Run(nullptr, picked, nullptr, context), 1);
    EXPECT_THAT(seen.subtypes, ::testing::ElementsAre(768, 770));
    EXPECT_TRUE(seen.booleanOption);
    EXPECT_EQ(seen.longOption, 4);
    EXPECT_EQ(seen.caption, "Pick");
}

TEST(ObjectSelectionDialog, SelectObjectStartsWhereItIsToldAndAnswersByStatus) {
    const std::shared_ptr<IServerObject> chosen = std::make_shared<test::TestServerObject>();
    ObjectSelectionSettings seen;
    // Captured by reference, so the loop can change what this one dialog answers from case to
    // case.
    int32_t answer = 1;
    CObjectSelectionDialog dialog(nullptr, [&](const ObjectSelectionSettings& settings,
                                               std::shared_ptr<IServerObject>& picked, std::shared_ptr<ICallContext>& context) {
        seen = settings;
        if (answer == 1) picked = chosen;
        if (answer == 3) context = std::make_shared<ErrorInfo>(5, "broken", "dialog");
        return answer;
    });
    const auto selection = dialog.Selection();
    ErrorInfoPtr error;
    // Starts as Failed so that Done can come only from the call.
    RWStatus status = RWStatus::Failed;
    int32_t type = 14081;
    bool flag = false;
    selection->AddObjectType(type, flag, error, status);
    EXPECT_EQ(status, RWStatus::Done);
    selection->SetTitle("Choose");
    const std::shared_ptr<IServerObject> start = std::make_shared<test::TestServerObject>();
    std::shared_ptr<IFolder> folder = std::make_shared<IFolder>();
    // Answer 2 becomes NotApplicable and 3 becomes Failed, both leaving the start object in place;
    // 1 becomes Done and replaces it.
    const struct {
        int32_t answer;
        RWStatus status;
        bool chose;
    } cases[] = {{2, RWStatus::NotApplicable, false}, {3, RWStatus::Failed, false}, {1, RWStatus::Done, true}};
    for (const auto& c : cases) {
        answer = c.answer;
        // Reset for each case, because SelectObject takes the start object in and gives the chosen
        // one out through the same variable.
        std::shared_ptr<IServerObject> object = start;
        error = nullptr;
        selection->SelectObject(nullptr, object, folder, error, status);
        EXPECT_EQ(status, c.status) << c.answer;
        EXPECT_EQ(object, c.chose ? chosen : start) << c.answer;
        EXPECT_EQ(error != nullptr, c.answer == 3);
        EXPECT_EQ(seen.startObject, start);
        EXPECT_EQ(seen.startFolder, folder);
    }
    // Added once before three runs and still listed once, so a run neither uses up nor repeats the
    // object types.
    EXPECT_THAT(seen.objectTypes, ::testing::ElementsAre(14081));
    EXPECT_EQ(seen.title, "Choose");
}

}  // namespace
}  // namespace rw
