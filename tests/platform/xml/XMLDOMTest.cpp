/*
 * Parses small XML texts and checks the tree, the attributes and the errors that come back.
 * LoadXML answers false on bad text and leaves the reason, line and column in ParseError, while
 * Load raises an RWError that carries the position. Either way a failed load leaves the document
 * empty, with no partial tree. Elements taken from a document stay usable after it loads another
 * text or is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Puts "-" for an element without aID, so that an unexpected match shows in the list instead of
// dropping out of it.
std::vector<std::string> Ids(const std::vector<XMLDOMElement>& elements) {
    std::vector<std::string> ids;
    for (const auto& element : elements) ids.push_back(element.GetAttribute("aID").value_or("-"));
    return ids;
}

TEST(XMLDOM, FindsElementsByTagAtAnyDepthInDocumentOrder) {
    XMLDOMDocument document;
    ASSERT_TRUE(document.LoadXML(
        R"(<eO><eF aID="R1"><eC/><eFs><eF aID="R2"><eC/></eF></eFs></eF>text<eF aID="R3"/></eO>)"));

    // R2 lies inside R1 and comes before R3: an element is listed ahead of what it holds, and that
    // ahead of its next sibling.
    EXPECT_THAT(Ids(document.GetElementsByTagName("eF")), ElementsAre("R1", "R2", "R3"));
    const XMLDOMElement root = document.DocumentElement();
    EXPECT_EQ(root.NodeName(), "eO");
    EXPECT_EQ(document.FirstChild().NodeName(), "eO");
    // Below an element, the search starts at its children: a field's own style comes first.
    const XMLDOMElement outer = root.GetElementsByTagName("eF").front();
    EXPECT_THAT(Ids(outer.GetElementsByTagName("eF")), ElementsAre("R2"));
    EXPECT_EQ(outer.GetElementsByTagName("eC").size(), 2u);
    EXPECT_TRUE(root.GetElementsByTagName("ef").empty());  // tags match exactly

    std::vector<std::string> names;
    for (const auto& child : root.ChildNodes()) names.push_back(child.NodeName());
    // Only direct children are listed, so R2 is absent, and the text between the fields counts as
    // a node. That text node is at index 1, which is why AsElement raises there.
    EXPECT_THAT(names, ElementsAre("eF", "#text", "eF"));
    EXPECT_THROW(root.ChildNodes()[1].AsElement(), RWError);
}

TEST(XMLDOM, AttributesByNameAndByPosition) {
    XMLDOMDocument document;
    document.Load(R"(<eF aID="R5" aN="a&#32;b&#38;&#10;c" aE=""/>)");
    const XMLDOMElement field = document.DocumentElement();

    EXPECT_TRUE(field.HasAttribute("aE"));
    // An attribute written empty answers an empty string and a missing one answers no value, so
    // callers can tell the two apart.
    EXPECT_EQ(field.GetAttribute("aE"), "");
    EXPECT_FALSE(field.HasAttribute("aX"));
    EXPECT_EQ(field.GetAttribute("aX"), std::nullopt);
    // The line feed survives because it was written as a character reference; a raw one in the
    // same place would become a blank.
    EXPECT_EQ(field.GetAttribute("aN"), "a b&\nc");

    ASSERT_EQ(field.AttributeCount(), 3u);
    EXPECT_EQ(field.AttributeName(1), "aN");
    EXPECT_EQ(field.AttributeValue(0), "R5");
    try {
        // Positions run from 0 to 2 here, so 3 is the first one out of range.
        field.AttributeName(3);
        FAIL() << "no error";
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), errors::SubscriptOutOfRange);
    }
}

TEST(XMLDOM, RawLineBreaksAndTabsInAttributesBecomeBlanks) {
    XMLDOMDocument document;
    // The carriage return and line feed count as one line break and so give one blank, not two.
    document.Load("<e a=\"1\r\n2\t3\n4\"/>");
    EXPECT_EQ(document.DocumentElement().GetAttribute("a"), "1 2 3 4");
}

TEST(XMLDOM, ParseErrorsCarryTheirPosition) {
    struct Case {
        const char* text;
        size_t line;
        size_t column;
    };
    const Case cases[] = {
        {"<eO>\n  <eF aID=\"R1\">\n</eO>", 3, 3},
        {"<eO a='1'", 1, 9},
        {"", 1, 1},
        {"<eF/><eF/>", 1, 6},
        {"junk<eF/>", 1, 1},       // text outside the element
        {"<eF/>\n tail", 1, 6},
        {"<!-- only a comment -->", 1, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        XMLDOMDocument document;
        EXPECT_FALSE(document.LoadXML(c.text));
        EXPECT_FALSE(document.ParseError().reason.empty());
        EXPECT_EQ(document.ParseError().line, c.line);
        EXPECT_EQ(document.ParseError().column, c.column);
        EXPECT_TRUE(document.DocumentElement().IsNull());
        EXPECT_TRUE(document.GetElementsByTagName("eF").empty());
    }
}

TEST(XMLDOM, TextThatIsNotWellFormedIsRefusedWithItsReason) {
    struct Case {
        // A std::string, since one case holds a NUL byte: 5 characters, the NUL and 6 more make
        // its length of 12, where a plain C string would end at the NUL.
        std::string text;
        const char* reason;
        size_t column;
    };
    // Each text is a single line, so the column alone fixes the position. It points at the
    // offending character: in the repeated attribute, 22 is where the second x begins, and in both
    // comment cases 13 is the first hyphen of the pair. A malformed XML declaration is reported at
    // its own start instead. The bytes for U+FFFF and U+FFFE are proper UTF-8 but not XML
    // characters, hence a different reason from the broken sequences. The huge decimal reference
    // does not fit in 32 bits and must be refused, not wrapped round to some valid character.
    const Case cases[] = {
        {"<!DOCTYPE doc [<!ENTITY e \"x\">]><doc>&e;</doc>", "document type", 1},
        {"<doc><!ELEMENT doc ANY></doc>", "declaration", 6},
        {"<doc>&foo;</doc>", "not defined", 6},
        {R"(<doc a1="A & B"></doc>)", "must begin a reference", 12},
        {"<doc>&amp</doc>", "must begin a reference", 6},
        {"<doc>&#;</doc>", "character reference is malformed", 6},
        {"<doc>&#x41</doc>", "character reference is malformed", 6},
        {"<doc a='&#0;'/>", "names no XML character", 9},
        {"<doc>&#xFFFE;</doc>", "names no XML character", 6},
        {"<doc>&#99999999999;</doc>", "names no XML character", 6},
        {R"(<doc a1="<foo>"></doc>)", "\"<\" is not allowed", 10},
        {R"(<doc x="foo" y="bar" x="baz"></doc>)", "appears twice", 22},
        {R"(<doc x="1"y="2"/>)", "separated by blanks", 11},
        {"<doc>]]></doc>", "\"]]>\"", 6},
        {"<doc>\f</doc>", "control character", 6},
        {"<doc a='\x01'/>", "control character", 9},
        {std::string("<doc>\0</doc>", 12), "control character", 6},
        {"<doc>\xEF\xBF\xBF</doc>", "outside the range", 6},
        {"<doc>\xEF\xBF\xBE</doc>", "outside the range", 6},
        {"<doc>\xC0\x80</doc>", "UTF-8", 6},      // an overlong NUL
        {"<doc>\xED\xA0\x80</doc>", "UTF-8", 6},  // a surrogate
        {"<doc>\xFF</doc>", "UTF-8", 6},
        {"<doc>\xC3</doc>", "UTF-8", 6},
        {"<d\xC3x/>", "UTF-8", 3},
        {R"(<?xml version="1.0" version="1.0"?><doc/>)", "declaration is malformed", 1},
        {R"(<?xml encoding="UTF-8"?><doc/>)", "declaration is malformed", 1},
        {R"(<?xml version="2.0"?><doc/>)", "declaration is malformed", 1},
        {R"(<?xml version="1.0" standalone="maybe"?><doc/>)", "declaration is malformed", 1},
        {R"(<?xml version="1.0"encoding="UTF-8"?><doc/>)", "declaration is malformed", 1},
        {R"( <?xml version="1.0"?><doc/>)", "only at the very start", 2},
        {R"(<doc/><?xml version="1.0"?>)", "only at the very start", 7},
        {R"(<doc><?XmL x?></doc>)", "only at the very start", 6},
        {"<doc><!-- a -- b --></doc>", "\"--\"", 13},
        {"<doc><!-- a ---></doc>", "\"--\"", 13},
        {"<doc><!-- \x01 --></doc>", "control character", 11},
        {"<doc><![CDATA[\x02]]></doc>", "control character", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        XMLDOMDocument document;
        EXPECT_FALSE(document.LoadXML(c.text));
        EXPECT_THAT(document.ParseError().reason, HasSubstr(c.reason));
        EXPECT_EQ(document.ParseError().column, c.column);
        EXPECT_TRUE(document.DocumentElement().IsNull());
    }
}

TEST(XMLDOM, WellFormedDocumentsStillLoad) {
    // Near neighbours of the refused cases, which a check made too strict would reject: version
    // 1.10, a processing instruction whose target merely begins with "xml", single hyphens in a
    // comment, "]]>" inside an attribute value though not in text, and U+D7FF and U+10FFFF, the
    // last characters before the surrogates and of all.
    const std::string texts[] = {
        "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='yes' ?><doc/>",
        "<?xml version=\"1.10\"?>\n<!-- a - b --><?pi x?y ?><doc/>",
        "<?xml-stylesheet href='a'?><doc/>",
        R"(<doc a='"&lt;&amp;&gt;&quot;&apos;' b="'&#x10FFFF;&#9;" c = "]]>"><![CDATA[<&]] ]]>&#xD7FF;</doc >)",
        "<doc>\t\r\n caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \x7F</doc>",
        "<d\xC3\xA9 \xC3\xA9='1'/>",
        "<doc a1='1' a2='2' a3='3' a4='4' a5='5' a6='6' a7='7' a8='8' a9='9' a10='10' a11='11' a12='12' a13='13' "
        "a14='14' a15='15' a16='16' a17='17' a18='18'/>",
    };
    for (const auto& text : texts) {
        XMLDOMDocument document;
        EXPECT_TRUE(document.LoadXML(text)) << text << ": " << document.ParseError().Text();
    }
    // As many attributes as the last text above, but the eighteenth repeats the third, with
    // fourteen others between them: a long list must not escape the duplicate check.
    XMLDOMDocument many;
    EXPECT_FALSE(many.LoadXML("<doc a1='1' a2='2' a3='3' a4='4' a5='5' a6='6' a7='7' a8='8' a9='9' a10='10' a11='11' "
                              "a12='12' a13='13' a14='14' a15='15' a16='16' a17='17' a3='again'/>"));
    EXPECT_THAT(many.ParseError().reason, HasSubstr("appears twice"));
}

TEST(XMLDOM, LoadRaisesWithThePositionAndAFailedLoadEmptiesTheDocument) {
    XMLDOMDocument document;
    // This load has to succeed first; otherwise the empty document at the end would not show that
    // the failed load dropped the earlier content.
    document.Load("<eO/>");
    try {
        // The end tag that does not match <x> stands on the second line, which the message has to
        // name.
        document.Load("<eO>\n<x></eO>");
        FAIL() << "no error";
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), kXMLParseErrorNumber);
        EXPECT_THAT(error.Description(), HasSubstr("line 2, column"));
    }
    EXPECT_TRUE(document.FirstChild().IsNull());
}

TEST(XMLDOM, NodesOutliveTheirDocument) {
    XMLDOMElement kept;
    {
        XMLDOMDocument document;
        document.Load(R"(<eO><eF aID="R9"/></eO>)");
        kept = document.GetElementsByTagName("eF").front();
        // The kept element loses its document twice over before it is read: its tree is replaced
        // here, and the document itself is destroyed at the end of the block. The element must
        // therefore keep its own data alive.
        document.Load("<other/>");
    }
    EXPECT_EQ(kept.GetAttribute("aID"), "R9");
    // A default-made element is null, and reading it gives empty answers instead of raising, so a
    // caller may query a failed lookup without testing IsNull first.
    EXPECT_EQ(XMLDOMElement().NodeName(), "");
    EXPECT_TRUE(XMLDOMElement().ChildNodes().empty());
    EXPECT_FALSE(XMLDOMElement().HasAttribute("a"));
}

}  // namespace
}  // namespace rw
