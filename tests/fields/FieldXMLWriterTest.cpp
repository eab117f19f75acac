#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/CRWStringConcatenator.h"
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
