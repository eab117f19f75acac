/*
 * Exercises a clipboard at two levels: CClipboard objects that contend for one shared store, and
 * the functions RWCopyToClipboard, RWGetClipboard and RWClipboardBeginsWith above them. A holder
 * has to open the store before it can read or write, and a second holder is refused until the
 * first closes it or goes away. The module's copy puts its payload under a registered private
 * format with the plain text beside it, and the reader's flag chooses between the two. While no
 * private format is registered, both sides use the plain text instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing/modRWClipboard.h"
#include "support/FreshRuntime.h"
#include "support/ScopedClipboard.h"

namespace rw {
namespace {

using Text = IClipboard::Text;

Text Of(const std::string& text) { return std::make_shared<const std::string>(text); }

TEST(ClipboardStandIn, OnlyTheHolderReadsAndWritesAndAnotherFindsItBusy) {
    test::ScopedClipboard scoped;
    CClipboard mine(scoped.store);
    const auto other = scoped.Holder();
    EXPECT_FALSE(mine.SetText(clipboardformat::Text, Of("x")));  // not open
    EXPECT_FALSE(mine.Empty());
    ASSERT_TRUE(other->Open());
    EXPECT_FALSE(mine.Open());
    EXPECT_FALSE(mine.Close());
    EXPECT_TRUE(other->SetText(7, Of("held")));
    // The text under format 7 is already there, but a reader that has not opened the clipboard
    // gets null, not the text. It outlives the close of the holder that wrote it, so the same call
    // answers "held" further down.
    EXPECT_EQ(mine.GetText(7), nullptr);
    EXPECT_TRUE(other->Close());
    ASSERT_TRUE(mine.Open());
    EXPECT_EQ(*mine.GetText(7), "held");
    EXPECT_FALSE(mine.SetText(0, Of("no format")));
    const uint64_t before = mine.ChangeCount();
    EXPECT_TRUE(mine.Empty());
    EXPECT_EQ(mine.GetText(7), nullptr);
    EXPECT_GT(mine.ChangeCount(), before);
    EXPECT_TRUE(mine.Close());
}

TEST(ClipboardStandIn, ANameKeepsItsFormatAndAHolderThatGoesLetsTheClipboardGo) {
    test::ScopedClipboard scoped;
    CClipboard clipboard(scoped.store);
    const int32_t format = clipboard.RegisterFormat("Private");
    EXPECT_NE(format, 0);
    EXPECT_NE(format, clipboardformat::Text);
    EXPECT_EQ(clipboard.RegisterFormat("Private"), format);
    EXPECT_NE(clipboard.RegisterFormat("Other"), format);
    EXPECT_EQ(clipboard.RegisterFormat(""), 0);
    scoped.Holder()->Open();  // opened by a holder that is gone at once
    EXPECT_TRUE(clipboard.Open());
}

class ClipboardModule : public test::FreshRuntime {
protected:
    test::ScopedClipboard clipboard;
    // Answers 0 until a copy has registered the name, so ask again after each copy and don't keep
    // an earlier answer.
    int32_t PrivateFormat() const { return clipboard.FormatOf("ReportWriting"); }
};

TEST_F(ClipboardModule, ACopyPutsThePayloadPrivatelyAndThePlainTextBesideIt) {
    const std::string payload = "<eO aRW=\"3\" aDID=\"d\"><eF aN=\"日本 €\"/></eO>";
    ASSERT_TRUE(RWCopyToClipboard(payload, "a text 日本"));
    EXPECT_EQ(clipboard.TextOf(PrivateFormat()), payload);
    EXPECT_EQ(clipboard.TextOf(clipboardformat::Text), "a text 日本");
    EXPECT_EQ(*RWGetClipboard(false), payload);
    EXPECT_EQ(*RWGetClipboard(true), "a text 日本");
    EXPECT_TRUE(RWClipboardBeginsWith("<eO"));

    // Without a plain text the earlier one goes too.
    ASSERT_TRUE(RWCopyToClipboard("<eO/>", ""));
    EXPECT_EQ(clipboard.TextOf(clipboardformat::Text), "<none>");
    EXPECT_EQ(*RWGetClipboard(true), "");
}

TEST_F(ClipboardModule, BeforeItsFirstCopyTheLibraryReadsThePlainText) {
    clipboard.PutPlainText("<eO from another program");
    EXPECT_EQ(*RWGetClipboard(false), "<eO from another program");
    EXPECT_TRUE(RWClipboardBeginsWith("<eO"));
    EXPECT_EQ(PrivateFormat(), 0);  // reading registers nothing
}

TEST_F(ClipboardModule, ATextEndsAtItsFirstNul) {
    // The explicit lengths keep the NUL inside the strings: built from the bare literal, the first
    // case would arrive as "ab" and prove nothing about the cut.
    for (const auto& [held, read] : {std::pair<std::string, std::string>{std::string("ab\0cd", 5), "ab"},
                                     {std::string("\0<eO", 4), ""},
                                     {"no nul", "no nul"},
                                     {"", ""}}) {
        clipboard.PutPlainText(held);
        EXPECT_EQ(*RWGetClipboard(false), read);
        // The prefix is tested on the cut text too: the second case holds "<eO" behind its NUL,
        // reads as "" and so must answer false.
        EXPECT_EQ(RWClipboardBeginsWith("<eO"), read.rfind("<eO", 0) == 0);
    }
}

TEST_F(ClipboardModule, ABusyClipboardIsNeitherWrittenNorRead) {
    clipboard.PutPlainText("before");
    const auto other = clipboard.Holder();
    ASSERT_TRUE(other->Open());
    EXPECT_FALSE(RWCopyToClipboard("<eO/>", "x"));
    EXPECT_EQ(*RWGetClipboard(true), "");
    // Any string begins with the empty one, so false here can come only from the clipboard being
    // busy.
    EXPECT_FALSE(RWClipboardBeginsWith(""));
    other->Close();
    EXPECT_EQ(*RWGetClipboard(true), "before");
}

// A registration that fails leaves writer and reader on the plain text, and is tried again.
TEST_F(ClipboardModule, AFailedRegistrationFallsBackToPlainTextAndIsRetried) {
    struct Refusing : CClipboard {
        using CClipboard::CClipboard;
        int32_t RegisterFormat(const std::string& name) override { return refuse ? 0 : CClipboard::RegisterFormat(name); }
        bool refuse = true;
    };
    auto refusing = std::make_shared<Refusing>(clipboard.store);
    // The factory hands out the same object each time, so clearing its flag below also reaches a
    // module that asks for the component again.
    ScopedComponent component{clsid::Clipboard, [&] { return refusing; }};
    ASSERT_TRUE(RWCopyToClipboard("<eO payload/>", "dropped"));
    // With one format left there is room for one text, and the payload takes it; the plain text
    // "dropped" is not kept.
    EXPECT_EQ(clipboard.TextOf(clipboardformat::Text), "<eO payload/>");
    EXPECT_EQ(*RWGetClipboard(false), "<eO payload/>");

    refusing->refuse = false;
    ASSERT_TRUE(RWCopyToClipboard("<eO second/>", "plain"));
    EXPECT_EQ(clipboard.TextOf(PrivateFormat()), "<eO second/>");
    EXPECT_EQ(*RWGetClipboard(false), "<eO second/>");
}

}  // namespace
}  // namespace rw
