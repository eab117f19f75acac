#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "core/CRWStringConcatenator.h"
#include "core/RWXMLElementStage.h"
#include "core/RWXMLWriter.h"
#include "core/modRWXML.h"
#include "reportwriting/Variant.h"
#include "support/FreshRuntime.h"

namespace rw {
namespace {

class StringConcatenator : public test::FreshRuntime {
protected:
    void Append(const std::string& text) {
        RWStatus status = RWStatus::Failed;
        builder.Append(text, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    void Initialize(int32_t capacity) {
        RWStatus status = RWStatus::Failed;
        builder.Initialize(capacity, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }

    CRWStringConcatenator builder;
    ErrorInfoPtr errorInfo;
};

TEST_F(StringConcatenator, GrowsToTwiceTheLargerOfTextAndCapacity) {
    Initialize(1000);
    EXPECT_EQ(builder.Capacity(), 1000);
    Append(std::string(600, 'a'));
    EXPECT_EQ(builder.Capacity(), 1000);
    Append(std::string(600, 'b'));
    EXPECT_EQ(builder.Capacity(), 2000);
    EXPECT_EQ(builder.GetString(), std::string(600, 'a') + std::string(600, 'b'));

    CRWStringConcatenator big;
    RWStatus status = RWStatus::Failed;
    big.Initialize(1000, errorInfo, status);
    big.Append(std::string(5000, 'x'), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(big.Capacity(), 10000);
    EXPECT_EQ(big.GetString().size(), 5000u);
}

TEST_F(StringConcatenator, AnUninitialisedBuilderGrowsOnItsFirstAppend) {
    EXPECT_EQ(builder.GetString(), "");
    Append("");
    EXPECT_EQ(builder.Capacity(), 0);
    Append("abc");
    EXPECT_EQ(builder.Capacity(), 6);
    EXPECT_EQ(builder.GetString(), "abc");
}

TEST_F(StringConcatenator, ResetKeepsTheBufferAndInitializeKeepsAnExistingOne) {
    Initialize(10);
    Append("hello");
    Initialize(500);
    EXPECT_EQ(builder.Capacity(), 10);
    EXPECT_EQ(builder.GetString(), "hello");

    builder.Reset();
    EXPECT_EQ(builder.GetString(), "");
    EXPECT_EQ(builder.Capacity(), 10);
    Append("x");
    EXPECT_EQ(builder.GetString(), "x");
}

TEST_F(StringConcatenator, TextsWithNulsAndMultibyteCharactersKeepEveryByte) {
    const std::string text("a\0b\xC3\xA9", 5);
    Append(text);
    Append(text);
    EXPECT_EQ(builder.GetString(), text + text);
}

// Attributes written in place give the very bytes of the attribute texts built apart, for every
// byte value; the text moves out and leaves a builder as new.
TEST_F(StringConcatenator, AttributesWrittenInPlaceMatchTheTextsBuiltApart) {
    std::string every;
    for (int c = 0; c < 256; ++c) every.append(1, char(c)).append("x");
    Initialize(8);
    Append("<e");
    std::string expected = "<e";
    std::string longer;  // escaped a piece at a time
    for (int i = 0; i < 8; ++i) longer += every;
    for (const auto& text : {every, std::string(), std::string("plain"), std::string("&#;<>\"\r\n\t "), longer}) {
        expected += RWGetAttrXML("aV", RWReplaceWithEscapeChars(text));
        EXPECT_EQ(RWXMLWriter(builder, errorInfo).EscapedAttribute("aV", text).Status(), RWStatus::Done);
    }
    for (const Variant& value : {Variant(int32_t{-12}), Variant(std::string("R1")), Variant(true), Variant(2.5)}) {
        expected += RWGetAttrXML("aN", value);
        EXPECT_EQ(RWXMLWriter(builder, errorInfo).ValueAttribute("aN", value).Status(), RWStatus::Done);
    }
    expected += RWGetAttrXML("aI", Variant(int32_t{-2147483647 - 1})) + RWGetAttrXML("aK", Variant("0A"));
    EXPECT_EQ(RWXMLWriter(builder, errorInfo).Attribute("aI", int32_t{-2147483647 - 1}).Attribute("aK", "0A").Status(),
              RWStatus::Done);
    EXPECT_EQ(builder.GetString(), expected);
    EXPECT_EQ(builder.Length(), expected.size());
    EXPECT_EQ(builder.TakeString(), expected);
    EXPECT_EQ(builder.GetString(), "");
    EXPECT_EQ(builder.Capacity(), 0);
}

// A piece that fails ends the element: nothing of it, nor of what follows, is written.
TEST_F(StringConcatenator, AWriterStopsAtTheFirstPieceThatFails) {
    Append("<e");
    const std::string before = builder.GetString();
    RWXMLWriter writer(builder, errorInfo);
    writer.ValueAttribute("aV", Variant::Null()).Text("/>");
    EXPECT_EQ(writer.Status(), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(builder.GetString(), before);
}

// An element gathered on the stage reads as the same pieces written one by one, in order, also
// where a piece is larger than the stage or goes through the writer itself, and where a number
// put in place meets the end of the stage's room.
TEST_F(StringConcatenator, AStagedElementIsTheTextOfItsPiecesWrittenOneByOne) {
    const std::string longText(1000, 'k');
    const std::string longName(600, 'n');
    const auto write = [&](auto& xml) {
        xml.Text("<eP").Attribute("aIx", int32_t{-2147483647 - 1}).Attribute("aH", 0.5).Attribute("aW", 1.0);
        xml.Attribute("aK", "R12345678").Attribute("aL", std::string_view(longText)).Attribute("aD", 1e-7);
        xml.Attribute(std::string_view(longName), 0.37).Attribute(std::string_view(longName), int32_t{-5});
        for (int at = 0; at < 40; ++at) {  // past the stage's room, more than once
            xml.Attribute("aN", int32_t{at}).Attribute("aX", at / 3.0).Attribute("aY", at * 0.25).Text(" ");
        }
    };
    RWXMLWriter plain(builder, errorInfo);
    write(plain);
    plain.EscapedAttribute("aT", "a <tip>").Text("/>");
    const std::string expected = builder.TakeString();

    RWXMLWriter writer(builder, errorInfo);
    {
        RWXMLElementStage stage(writer);
        write(stage);
        stage.Writer().EscapedAttribute("aT", "a <tip>");
        stage.Text("/>");
    }
    EXPECT_EQ(writer.Status(), RWStatus::Done);
    EXPECT_EQ(builder.GetString(), expected);
}

// Integers put in place read as their decimal digits (doubles go by PutNumberText, whose table is
// with NumberText's).
TEST_F(StringConcatenator, IntegersPutInPlaceReadAsTheirDigits) {
    for (const int32_t value : {0, 7, -7, 2147483647, -2147483647 - 1}) {
        char room[RWXMLElementStage::kRowRoom];
        const char* end = RWXMLElementStage::PutNumber(room, value);
        EXPECT_EQ(std::string(room, std::size_t(end - room)), std::to_string(value));
    }
}

// A double without a text form fails the writer in its place: what was gathered before it is
// written, nothing after it.
TEST_F(StringConcatenator, AStagedInfinityFailsAfterThePiecesBeforeIt) {
    RWXMLWriter writer(builder, errorInfo);
    RWXMLElementStage stage(writer);
    stage.Text("<eP").Attribute("aH", 0.5).Attribute("aW", std::numeric_limits<double>::infinity()).Text("/>");
    EXPECT_EQ(stage.Flush(), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::Overflow);
    EXPECT_EQ(builder.GetString(), "<eP aH=\"0.5\"");
}

TEST_F(StringConcatenator, ANegativeCapacityFailsAndLeavesTheBuilderUnused) {
    RWStatus status = RWStatus::Done;
    builder.Initialize(-1, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::InvalidProcedureCall);
    EXPECT_EQ(builder.Capacity(), 0);
}

}  // namespace
}  // namespace rw
