#include <gtest/gtest.h>

#include "platform/com/modTextRules.h"

namespace rw {
namespace {

TEST(TextRules, FoldsAsciiLettersOnly) {
    EXPECT_EQ(FoldAscii("Text1 ÄBC"), "text1 Äbc");  // bytes of UTF-8 characters stay as they are
    EXPECT_TRUE(EqualsIgnoringAsciiCase("R12", "r12"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("Ä", "ä"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
}

// Folding into a buffer that held a longer or a shorter text leaves only the new text.
TEST(TextRules, FoldsIntoABufferWithNothingLeftOfItsLastText) {
    std::string folded = "previous-and-much-longer-than-the-next";
    for (const char* text : {"R12", "", "Rthe-second-key-OF-the-walk", "ABC"}) {
        FoldAsciiInto(text, folded);
        EXPECT_EQ(folded, FoldAscii(text)) << text;
    }
}

TEST(TextRules, TrimsBlanksOnlyUnlessTold) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimBlanks(" \ta\t ", " \t"), "a");
    EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
}  // namespace rw
