#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/modCommonFunctions.h"
#include "platform/desktop/CHelpViewer.h"
#include "platform/forms/CForm.h"
#include "platform/messaging/CMessageService.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IHelpViewer.h"
#include "reportwriting/server/IPromptObject.h"
#include "support/ReportingRuntime.h"
#include "support/RecordingLogger.h"
#include "support/TestServerObject.h"

namespace rw {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Repeats whole pieces, so a character of several bytes is never split and the count means
// characters and not bytes.
std::string Repeat(std::string_view piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

using CommonFunctions = test::ReportingRuntime;

// Code 1 means empty or blank, 2 a backslash, double quote or square bracket, 3 too long and 0
// accepted. Tabs and single quotes are allowed.
TEST_F(CommonFunctions, ValidateNameCodes) {
    struct Case {
        std::string name;
        int32_t code;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 code units
    // The limit is 250 UTF-16 units and not bytes. 125 emoji make exactly 250 units and pass,
    // while 126 make 252 and fail.
    const Case cases[] = {
        {"Text1", 0},
        {"Sales by region 2024", 0},
        {" padded ", 0},
        {"", 1},
        {Repeat(" ", 250), 1},
        {Repeat(" ", 251), 3},  // the length is checked first
        {Repeat("a", 250), 0},
        {Repeat("a", 251), 3},
        {Repeat("\xC3\xA9", 250), 0},  // 500 bytes, 250 characters
        {Repeat("\xC3\xA9", 251), 3},
        {Repeat(emoji, 125), 0},
        {Repeat(emoji, 126), 3},
        {"back\\slash", 2},
        {"say \"hi\"", 2},
        {"[open", 2},
        {"close]", 2},
        {"tab\tand 'quote'", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateName(c.name), c.code) << c.name;
    EXPECT_TRUE(reporter->Records().empty());
}

// Results that belong to none of the four kinds, including 0 and 5, give 0.
TEST_F(CommonFunctions, ServerErrorKinds) {
    const std::pair<uint32_t, int32_t> cases[] = {
        {0x8000399B, 1}, {0x80043017, 1}, {0x800430A5, 1}, {0x80043303, 1}, {0x80043312, 1},
        {0x80043705, 1}, {0x80041B0D, 2}, {0x80041B16, 2}, {0x80041F44, 3}, {0x80043004, 4},
        {0x80043018, 4}, {0x80043027, 4}, {0x80041019, 0}, {0, 0},          {5, 0},
    };
    for (const auto& [result, kind] : cases) {
        // The table is unsigned because these values do not fit a positive int32_t. The cast gives
        // the signed form that the function takes.
        EXPECT_EQ(ClassifyServerError(int32_t(result)), kind) << std::hex << result;
    }
}

using test::TestServerObject;

struct TestPrompt : IPromptObject {
    bool inactive = false;
    bool Inactive() const override { return inactive; }
};

// Throws instead of answering, to show what IsPromptActive does with an error.
struct BrokenPrompt : IPromptObject {
    bool Inactive() const override { throw RWError(5, "no answer"); }
};

TEST_F(CommonFunctions, EmbeddedObjectsAndActivePrompts) {
    auto object = std::make_shared<TestServerObject>();
    EXPECT_FALSE(IsEmbedded(nullptr));
    EXPECT_FALSE(IsEmbedded(object));
    // Only bit 0x8000 decides. It counts with other bits set beside it, and 0x7FFF, which has all
    // the lower bits but not this one, does not.
    object->flags = 0x8000 | 0x3;
    EXPECT_TRUE(IsEmbedded(object));
    object->flags = 0x7FFF;
    EXPECT_FALSE(IsEmbedded(object));

    auto prompt = std::make_shared<TestPrompt>();
    EXPECT_FALSE(IsPromptActive(nullptr));
    // An object that is not a prompt counts as active, whereas null does not.
    EXPECT_TRUE(IsPromptActive(object));  // no prompt at all
    EXPECT_TRUE(IsPromptActive(prompt));
    prompt->inactive = true;
    EXPECT_FALSE(IsPromptActive(prompt));
    EXPECT_TRUE(reporter->Records().empty());

    // In -1 bit 0x8000 is set as well, yet the answer is false and a report is left, so a negative
    // value is not read as a plain mask.
    object->flags = -1;
    EXPECT_FALSE(IsEmbedded(object));
    // The exception does not reach the caller: it turns into false and a report.
    EXPECT_FALSE(IsPromptActive(std::make_shared<BrokenPrompt>()));
    ASSERT_EQ(reporter->Records().size(), 2u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "IsEmbedded");
    EXPECT_EQ(reporter->Records()[1].procedureName, "IsPromptActive");
}

// Text is looked up as a key regardless of case, and a number as a position from 1. With two
// items, 2 is found and 3 is not, and a Null key is simply absent.
TEST_F(CommonFunctions, KeysOfNumbersAndObjectsAreFound) {
    KeyedCollection collection;
    EXPECT_FALSE(DoesKeyExistInCollection(collection, "R1"));
    EXPECT_FALSE(DoesKeyExistInCollection(collection, int32_t{1}));

    collection.Add(int32_t{42}, "R1");
    collection.Add(Variant(std::make_shared<TestPrompt>()), "R2");
    EXPECT_TRUE(DoesKeyExistInCollection(collection, "R1"));
    EXPECT_TRUE(DoesKeyExistInCollection(collection, "r2"));
    EXPECT_FALSE(DoesKeyExistInCollection(collection, "R3"));
    EXPECT_TRUE(DoesKeyExistInCollection(collection, int32_t{2}));
    EXPECT_FALSE(DoesKeyExistInCollection(collection, int32_t{3}));
    EXPECT_FALSE(DoesKeyExistInCollection(collection, Variant::Null()));
    EXPECT_TRUE(reporter->Records().empty());
}

class FormPreparingService : public CMessageService {
public:
    void PrepareForm(const UnknownPtr& form, Variant& first, Variant& second,
                     Variant&) override {
        prepared.push_back(form);
        // Records whether both values arrived as the integer 0, which the styling test expects of
        // the call.
        zeroed = first == Variant(int32_t{0}) && second == Variant(int32_t{0});
    }
    std::vector<UnknownPtr> prepared;
    bool zeroed = false;
};

TEST_F(CommonFunctions, StandardFormSetUpStylesOptionButtonsOnly) {
    auto service = std::make_shared<FormPreparingService>();
    ScopedComponent serviceComponent(clsid::MessageService, [&] { return service; });
    // Comes after the registration, so that the thread's runtime is set up anew with this service
    // in place.
    RWRuntime::ResetForThread();

    auto form = std::make_shared<CForm>();
    auto option = form->AddControl(std::make_shared<CControl>("optA", ControlKind::OptionButton));
    // Gives one button an existing style bit, to show that styling adds 0x400 to it: 0x1 becomes
    // 0x401, and a style of 0 becomes 0x400.
    option->SetWindowStyle(0x1);
    auto other = form->AddControl(std::make_shared<CControl>("optB", ControlKind::OptionButton));
    auto button = form->AddControl(std::make_shared<CControl>("cmdOK", ControlKind::CommandButton));

    SetStandarProperties(form, "Veldantrix Tarnwell", 0);
    EXPECT_THAT(service->prepared, ElementsAre(form));
    EXPECT_TRUE(service->zeroed);
    EXPECT_EQ(option->WindowStyle(), 0x401);
    EXPECT_EQ(other->WindowStyle(), 0x400);
    EXPECT_EQ(button->WindowStyle(), 0);

    // A null form is reported and not thrown. The count of one also proves that the successful
    // call before it reported nothing.
    SetStandarProperties(nullptr, "", 0);
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "SetStandarProperties");
}

class FailingHelpViewer : public IHelpViewer {
public:
    bool ShowHelp(int64_t, const std::string&, int32_t, int32_t) override {
        throw RWError(53, "File not found");
    }
};

TEST_F(CommonFunctions, HelpTopicIsLoggedThenShown) {
    auto logger = std::make_shared<test::RecordingLogger>();
    auto viewer = std::make_shared<CHelpViewer>();
    ScopedComponent viewerComponent(clsid::HelpViewer, [&] { return viewer; });
    // Replaces the logger of the current runtime, so the lines written by the helper end up in the
    // test's list.
    RWRuntime::Current()->Logger() = logger;

    ShowHelpTopic(0x1234, "reportwriting.hlp", 1, 4711);
    // Demands exactly this one line, so nothing else may be logged for a successful call.
    EXPECT_THAT(logger->lines, ElementsAre("1 [Help File: reportwriting.hlp][Help Topic: 4711]"));
    ASSERT_EQ(viewer->Requests().size(), 1u);
    EXPECT_EQ(viewer->Requests()[0].windowHandle, 0x1234);
    EXPECT_EQ(viewer->Requests()[0].helpFile, "reportwriting.hlp");
    EXPECT_EQ(viewer->Requests()[0].command, 1);
    EXPECT_EQ(viewer->Requests()[0].topic, 4711);
}

TEST_F(CommonFunctions, AFailingHelpViewerStillLeavesTheLogLine) {
    auto logger = std::make_shared<test::RecordingLogger>();
    ScopedComponent viewerComponent(clsid::HelpViewer,
                                    [] { return std::make_shared<FailingHelpViewer>(); });
    RWRuntime::Current()->Logger() = logger;
    // The viewer's error must stay inside the helper, and the help file name appears in the log
    // exactly as it was passed.
    EXPECT_NO_THROW(ShowHelpTopic(0, "; rm -rf /", 1, 7));
    EXPECT_THAT(logger->lines, Contains("1 [Help File: ; rm -rf /][Help Topic: 7]"));
    // Unlike the failures in the tests above, this one leaves no report, so the log line is the
    // trace that remains.
    EXPECT_TRUE(reporter->Records().empty());
}

}  // namespace
}  // namespace rw
