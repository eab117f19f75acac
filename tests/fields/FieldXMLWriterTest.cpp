#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/CRWStringConcatenator.h"
#include "core/modRWXML.h"
#include "fields/FieldXMLWriter.h"

namespace rw {
namespace {

// Whole numbers are written straight into the scratch area, a single digit without the general
// conversion: each must read as the general conversion writes it, at the edges of both paths.
TEST(FieldXMLWriterTest, WholeNumbersAreWrittenAsTheirDecimalText) {
    const int32_t cases[] = {0, 1, 9, 10, -1, -9, 100, INT_MAX, INT_MIN};
    CRWStringConcatenator buffer;
    ErrorInfoPtr errorInfo;
    FieldXMLWriter out(buffer, errorInfo);
    std::string expected;
    for (const int32_t number : cases) {
        out.Attribute("aN", number);
        expected += " aN=\"" + std::to_string(number) + "\"";
    }
    EXPECT_EQ(out.Flush(), RWStatus::Done);
    EXPECT_EQ(buffer.GetString(), expected);
}

// Texts are escaped as RWReplaceWithEscapeChars escapes them, whatever their length: short ones are
// given room for their longest escaping, long ones are measured first.
TEST(FieldXMLWriterTest, TextsAreEscapedWhateverTheirLength) {
    const std::string special = "a&#;<> \"\t\n\r\x01z";
    const std::string cases[] = {"", "x", "&", special, std::string(255, 'y') + "&", std::string(256, '&'),
                                 std::string(257, 'y') + special, std::string(5000, '<')};
    for (const auto& text : cases) {
        CRWStringConcatenator buffer;
        ErrorInfoPtr errorInfo;
        FieldXMLWriter out(buffer, errorInfo);
        out.EscapedAttribute("aTx", text);
        out.Attribute("aN", std::string_view("after"));
        EXPECT_EQ(out.Flush(), RWStatus::Done);
        EXPECT_EQ(buffer.GetString(), " aTx=\"" + RWReplaceWithEscapeChars(text) + "\" aN=\"after\"") << text.size();
    }
}

// A field larger than the inline scratch area moves to the heap with what it gathered; the
// builder gets the whole text in one piece and the area is empty for the next field.
TEST(FieldXMLWriterTest, AFieldLargerThanTheScratchAreaIsHandedOverWhole) {
    CRWStringConcatenator buffer;
    ErrorInfoPtr errorInfo;
    FieldXMLWriter out(buffer, errorInfo);
    std::string expected;
    for (int32_t n = 0; n < 1000; ++n) {
        out.Attribute("aIx", n);
        out.EscapedAttribute("aTx", "a\tb");
        expected += " aIx=\"" + std::to_string(n) + "\" aTx=\"a&#9;b\"";
    }
    EXPECT_EQ(out.Flush(), RWStatus::Done);
    EXPECT_EQ(out.Flush(), RWStatus::Done);  // nothing gathered since
    EXPECT_EQ(buffer.GetString(), expected);
}

}  // namespace
}  // namespace rw
