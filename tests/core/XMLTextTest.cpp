#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modRWXML.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/ReportingRuntime.h"

namespace rw {
namespace {

class XMLText : public test::ReportingRuntime {
protected:
    // The way every writer and reader of the library meets: escape, write, parse, read.
    std::string ThroughXML(const std::string& text) {
        XMLDOMDocument document;
        document.Load("<e" + RWGetAttrXML("a", RWReplaceWithEscapeChars(text)) + "/>");
        Variant value;
        EXPECT_TRUE(RWGetXMLAttribute(value, document.DocumentElement(), "a"));
        return value.ToString();
    }

};

TEST_F(XMLText, AttributeTextHasALeadingBlankAndTheValuesTextForm) {
    struct Case {
        Variant value;
        const char* text;
    };
    const Case cases[] = {
        {"R5", R"( aID="R5")"},
        {int32_t{-12}, R"( aID="-12")"},
        {int16_t{3}, R"( aID="3")"},
        {1.5, R"( aID="1.5")"},
        {1.2345678e-5, R"( aID="1.2345678E-05")"},
        {true, R"( aID="True")"},
        {Variant(), R"( aID="")"},
        {"a&b", R"( aID="a&b")"},  // escaping is the writer's business
    };
    for (const auto& c : cases) EXPECT_EQ(RWGetAttrXML("aID", c.value), c.text);
}

TEST_F(XMLText, AValueWithoutTextFormIsReportedAndWritesNothing) {
    EXPECT_EQ(RWGetAttrXML("aID", Variant::Null()), "");
    EXPECT_EQ(RWGetAttrXML2("aID", Variant(std::vector<Variant>{}), 0), "");
    ASSERT_EQ(reporter->Records().size(), 2u);
    EXPECT_EQ(reporter->Records()[0].className, "modRWXML");
    EXPECT_EQ(reporter->Records()[0].procedureName, "RWGetAttrXML");
    EXPECT_EQ(reporter->Records()[1].procedureName, "RWGetAttrXML2");
}

TEST_F(XMLText, AttributeEqualToItsDefaultIsLeftOut) {
    struct Case {
        Variant value;
        Variant defaultValue;
        bool leftOut;
    };
    const Case cases[] = {
        {int32_t{0}, int32_t{0}, true},
        {int32_t{0}, Variant(), false},  // no default: always written
        {false, false, true},
        {"0", int32_t{0}, false},  // a text never equals a number
        {0.0, int32_t{0}, true},   // numbers by value whatever their kinds
        {int16_t{2}, 2.0, true},
        {true, int32_t{-1}, true},  // Booleans as -1 and 0
        {false, int32_t{0}, true},
        {true, int32_t{1}, false},
        {"abc", "abc", true},
        {"abc", "ABC", false},  // texts exactly
        {Variant(), int32_t{0}, true},
        {Variant(), "", true},
        {"", "", true},
        {1.5, 1.25, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        const std::string written = RWGetAttrXML2("aX", c.value, c.defaultValue);
        EXPECT_EQ(written, c.leftOut ? "" : RWGetAttrXML("aX", c.value));
    }
}

TEST_F(XMLText, EscapingTable) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {" ", "&#32;"},
        {"a & b", "a&#32;&#38;&#32;b"},
        {"&#;<>\"", "&#38;&#35;&#59;&#60;&#62;&#34;"},
        {"it's", "it's"},
        {"a\x1A" "b", "ab"},  // SUB and the other control characters are dropped
        {std::string("x\0y\x01\x1F" "z", 6), "xyz"},
        {"1\t2\n3\r\n4", "1&#9;2&#10;3&#13;&#10;4"},
        {"", ""},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9&#32;\xE2\x82\xAC"},
        {"\x7F", "\x7F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RWReplaceWithEscapeChars(c.text), c.escaped) << c.text;
        EXPECT_EQ(RWEscapedSize(c.text), c.escaped.size()) << c.text;
    }
    // Written after what a string holds, never past the size it is given.
    std::string out = "<e";
    RWAppendEscaped(out, "a & b", RWEscapedSize("a & b"));
    EXPECT_EQ(out, "<ea&#32;&#38;&#32;b");
    std::string cut = "<e";
    RWAppendEscaped(cut, "a & b", 4);
    EXPECT_EQ(cut, "<ea");
}

// Escaped character by character, each through the escaper alone, stopping before the first
// character whose escaping would pass `limit` bytes: what the escaper must give for a whole text,
// however it walks it.
std::string EscapedOneByOne(const std::string& text, std::size_t limit = std::string::npos) {
    std::string out;
    for (const char c : text) {
        const std::string escaped = RWReplaceWithEscapeChars(std::string(1, c));
        if (limit - out.size() < escaped.size()) break;
        out += escaped;
    }
    return out;
}

// `length` bytes of `filler` with `c` at `at` (and nothing when `at` is past the end).
std::string WithCharacterAt(std::size_t length, char filler, char c, std::size_t at) {
    std::string text(length, filler);
    if (at < length) text[at] = c;
    return text;
}

TEST_F(XMLText, WholeTextsEscapeAsTheirCharactersDo) {
    // Every character the escaper treats apart, and kept ones of every kind, at every position of
    // texts shorter than, as long as, and longer than the blocks a text is scanned in; as the
    // filler of a run of its own; and between others it does not keep.
    const char characters[] = {'&', '#', ';', '>', '<', ' ', '"', '\t', '\n', '\r', '\0', '\x01', '\x1F',
                               'a', '\x7F', '\x80', '\xC3', '\xFF'};
    std::vector<std::string> texts;
    for (const std::size_t length : {1, 15, 16, 17, 31, 32, 33, 48, 64, 97}) {
        for (const char c : characters) {
            for (std::size_t at = 0; at <= length; ++at) texts.push_back(WithCharacterAt(length, 'x', c, at));
            for (std::size_t at = 0; at <= length; ++at) texts.push_back(WithCharacterAt(length, '<', c, at));
            texts.push_back(std::string(length, c));
        }
    }
    std::string everyByte;
    for (int round = 0; round < 5; ++round) {
        for (int c = 0; c < 256; ++c) everyByte.push_back(char((c * 7 + round) & 0xFF));
    }
    texts.push_back(everyByte);
    texts.push_back("");
    for (const auto& text : texts) {
        const std::string expected = EscapedOneByOne(text);
        ASSERT_EQ(RWReplaceWithEscapeChars(text), expected) << testing::PrintToString(text);
        ASSERT_EQ(RWEscapedSize(text), expected.size()) << testing::PrintToString(text);
    }
}

TEST_F(XMLText, EscapingIntoAGivenSizeStopsBeforeTheFirstCharacterThatDoesNotFit) {
    // Longer than the pieces a long text is escaped in, with markup, controls and UTF-8
    // throughout; and a run of characters that all take the widest escaping, long enough that
    // the size's scan sums them in more than one round.
    std::string mixed;
    while (mixed.size() < 3000) mixed += "Cost & <b>\"x\"</b>;\x02 caf\xC3\xA9\t#1\r\n";
    for (const std::string& text : {mixed, std::string(1000, '"')}) {
        const std::size_t full = RWEscapedSize(text);
        ASSERT_EQ(full, EscapedOneByOne(text).size());
        for (std::size_t size = 0; size <= full + 8; size += (size < 200 || size + 200 > full) ? 1 : 97) {
            const std::string expected = EscapedOneByOne(text, size);
            std::string out = "<e";
            RWAppendEscaped(out, text, size);
            ASSERT_EQ(out, "<e" + expected) << "size " << size;

            // Written in place, nothing past the size given is touched.
            std::string area(size + 16, '!');
            const char* const begin = area.data();
            const char* const end = RWWriteEscaped(area.data(), text, size);
            ASSERT_EQ(std::string(begin, end), expected) << "size " << size;
            ASSERT_EQ(area.substr(size), std::string(16, '!')) << "size " << size;
        }
    }
}

TEST_F(XMLText, DirectUnescapingKeepsItsOwnRules) {
    struct Case {
        std::string text;
        std::string unescaped;
    };
    const Case cases[] = {
        {"&#32;", "&#32;"},
        {"\n", "\r\n"},
        {"\r\n", "\r\r\n"},
        {"&#38;#62;", ">"},  // the "&#62;" made by the first pass is decoded by the fourth
        {"&#38;&#35;&#59;&#62;&#60;&#34;", "&#;><\""},
        {"&#39;", "&#39;"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RWReplaceEscapeChars(c.text), c.unescaped) << c.text;

    // Without a parser in between, the escaper's output does not come back whole.
    EXPECT_EQ(RWReplaceEscapeChars(RWReplaceWithEscapeChars("a b")), "a&#32;b");
    EXPECT_EQ(RWReplaceEscapeChars(RWReplaceWithEscapeChars("&#62;")), ">");
}

TEST_F(XMLText, EveryCharacterSurvivesTheWayThroughXML) {
    std::vector<int> characters{9, 10, 13};
    for (int c = 32; c <= 127; ++c) characters.push_back(c);
    for (int c : characters) {
        // Appended rather than "a" + text: GCC 12 warns falsely (restrict) on that form in Release.
        const std::string text = std::string("a").append(1, char(c)).append("b").append(2, char(c));
        EXPECT_EQ(ThroughXML(text), text) << "character " << c;
    }
}

TEST_F(XMLText, UserTextThatLooksEscapedAndMultiLineTextSurvive) {
    const std::string texts[] = {
        "&#38;", "&#60;", "&#34;", "&#35;&#59;&#62;", "&amp; &lt;",
        "line one\r\nline two\nline three\r", "\ttabbed\t",
        "caf\xC3\xA9 \xE2\x82\xAC 100 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
        "",
    };
    for (const auto& text : texts) EXPECT_EQ(ThroughXML(text), text) << text;
}

TEST_F(XMLText, ReadingAnAttributeWithAndWithoutDefault) {
    XMLDOMDocument document;
    document.Load(R"(<eF aID="R5" aN="a&#38;b&#10;c"/>)");
    const XMLDOMElement field = document.DocumentElement();

    Variant value = 7;
    EXPECT_TRUE(RWGetXMLAttribute(value, field, "aN"));
    EXPECT_EQ(value, Variant("a&b\nc"));  // no second decoding, no CR added
    EXPECT_FALSE(RWGetXMLAttribute(value, field, "aX"));
    EXPECT_TRUE(value.IsNull());

    EXPECT_TRUE(RWGetXMLAttributeDefault(value, field, "aID", int32_t{0}));
    EXPECT_EQ(value, Variant("R5"));
    EXPECT_TRUE(RWGetXMLAttributeDefault(value, field, "aX", 2.5));
    EXPECT_EQ(value, Variant(2.5));

    // A missing element fails quietly and leaves the value alone.
    value = "before";
    EXPECT_FALSE(RWGetXMLAttribute(value, XMLDOMElement(), "aID"));
    EXPECT_FALSE(RWGetXMLAttributeDefault(value, XMLDOMElement(), "aID", 1));
    EXPECT_EQ(value, Variant("before"));
    EXPECT_TRUE(reporter->Records().empty());
}

}  // namespace
}  // namespace rw
