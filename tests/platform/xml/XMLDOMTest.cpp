#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::string> Ids(const std::vector<XMLDOMElement>& elements) {
    std::vector<std::string> ids;
    for (const auto& element : elements) ids.push_back(element.GetAttribute("aID").value_or("-"));
    return ids;
}

TEST(XMLDOM, FindsElementsByTagAtAnyDepthInDocumentOrder) {
    XMLDOMDocument document;
    ASSERT_TRUE(document.LoadXML(
        R"(<eO><eF aID="R1"><eC/><eFs><eF aID="R2"><eC/></eF></eFs></eF>text<eF aID="R3"/></eO>)"));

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
    EXPECT_THAT(names, ElementsAre("eF", "#text", "eF"));
    EXPECT_THROW(root.ChildNodes()[1].AsElement(), RWError);
}

TEST(XMLDOM, AttributesByNameAndByPosition) {
    XMLDOMDocument document;
    document.Load(R"(<eF aID="R5" aN="a&#32;b&#38;&#10;c" aE=""/>)");
    const XMLDOMElement field = document.DocumentElement();

    EXPECT_TRUE(field.HasAttribute("aE"));
    EXPECT_EQ(field.GetAttribute("aE"), "");
    EXPECT_FALSE(field.HasAttribute("aX"));
    EXPECT_EQ(field.GetAttribute("aX"), std::nullopt);
    EXPECT_EQ(field.GetAttribute("aN"), "a b&\nc");

    ASSERT_EQ(field.AttributeCount(), 3u);
    EXPECT_EQ(field.AttributeName(1), "aN");
    EXPECT_EQ(field.AttributeValue(0), "R5");
    try {
        field.AttributeName(3);
        FAIL() << "no error";
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), errors::SubscriptOutOfRange);
    }
}

TEST(XMLDOM, RawLineBreaksAndTabsInAttributesBecomeBlanks) {
    XMLDOMDocument document;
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

TEST(XMLDOM, LoadRaisesWithThePositionAndAFailedLoadEmptiesTheDocument) {
    XMLDOMDocument document;
    document.Load("<eO/>");
    try {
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
        document.Load("<other/>");
    }
    EXPECT_EQ(kept.GetAttribute("aID"), "R9");
    EXPECT_EQ(XMLDOMElement().NodeName(), "");
    EXPECT_TRUE(XMLDOMElement().ChildNodes().empty());
    EXPECT_FALSE(XMLDOMElement().HasAttribute("a"));
}

}  // namespace
}  // namespace rw
