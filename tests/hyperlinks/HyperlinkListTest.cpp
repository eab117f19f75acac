/*
 * Checks the three steps a field's links pass through. ReadHyperlinkList turns the stored XML into
 * links, or makes one default link from the simple values; WriteHyperlinkList turns links back
 * into XML, or leaves the buffer null for one plain address link; ApplyHyperlinkList puts that
 * buffer and the default link's values into the record. Writing therefore comes before applying.
 * Many checks compare Describe texts, which hold a link's values in a fixed order, so a change in
 * a value not under test shows up too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HyperlinkFixture.h"
#include "core/modRWUserMessages.h"
#include "hyperlinks/modRWHyperlink.h"
#include "platform/server/CServerObject.h"
#include "platform/xml/XMLDOMDocument.h"

namespace rw {
namespace {

class HyperlinkList : public test::HyperlinkDocument {
protected:
    // The record after the list was written and applied to `record`.
    RWHyperlinkProperties Applied(const RWHyperlinkList& links, RWHyperlinkProperties record = {}) {
        // Stays null when the simple values are enough, and is handed on like that: applying then
        // leaves the record's list empty.
        std::shared_ptr<CRWStringConcatenator> buffer;
        ErrorInfoPtr error;
        EXPECT_EQ(WriteHyperlinkList(links, buffer, error), RWStatus::Done);
        // Works on the by-value copy, so a test can apply several lists to the same starting
        // record.
        EXPECT_EQ(ApplyHyperlinkList(*document, links, buffer, record, error), RWStatus::Done)
            << (error ? error->Description() : "");
        return record;
    }
    // One round through the editor that changes nothing: read, written, applied.
    RWHyperlinkProperties Round(const RWHyperlinkProperties& record) { return Applied(Read(record), record); }
};

TEST_F(HyperlinkList, AListIsWrittenAsItsExactTextAndReadsBackEqual) {
    // Name and address hold characters that are written as numeric references: the blank becomes
    // &#32;, & becomes &#38;, ; becomes &#59; and # becomes &#35;, while the colon, slash,
    // question mark and equals sign stay.
    auto home = Address("Home & away", "http://example.test/a b?x=1;y=#2", true);
    home->OpenInNewWindow = true;
    const RWHyperlinkList links = {home, Target("Sales <run>", 2, {region->ID(), year->ID()}),
                                   Address("Plain", "http://example.test/")};
    const std::string xml = Written(links);
    // Pins the order of the XML attributes as well. A target link keeps an empty URL, and a link
    // without attributes gets no Attributes element.
    EXPECT_EQ(xml,
              "<Hyperlinks>"
              "<Hyperlink IsDefault=\"True\" DisplayText=\"Home&#32;&#38;&#32;away\" HyperlinkType=\"0\""
              " URL=\"http://example.test/a&#32;b?x=1&#59;y=&#35;2\" TargetGUID=\"\" TargetType=\"0\""
              " PromptAnswers=\"0\" OpenInNewWindow=\"True\"></Hyperlink>"
              "<Hyperlink IsDefault=\"False\" DisplayText=\"Sales&#32;&#60;run&#62;\" HyperlinkType=\"1\" URL=\"\""
              " TargetGUID=\"" + sales->ID() + "\" TargetType=\"3\" PromptAnswers=\"2\" OpenInNewWindow=\"False\">"
              "<Attributes><Attribute GUID=\"" + region->ID() + "\"/><Attribute GUID=\"" + year->ID() + "\"/>"
              "</Attributes></Hyperlink>"
              "<Hyperlink IsDefault=\"False\" DisplayText=\"Plain\" HyperlinkType=\"0\" URL=\"http://example.test/\""
              " TargetGUID=\"\" TargetType=\"0\" PromptAnswers=\"0\" OpenInNewWindow=\"False\"></Hyperlink>"
              "</Hyperlinks>");
    EXPECT_EQ(Describe(ReadXML(xml)), Describe(links));
}

TEST_F(HyperlinkList, TextsAndIDsSurviveRoundsThroughTheEditor) {
    // Contains text that already looks escaped. Decoding it once too often would turn "A &#38; B"
    // into "A & B", and escaping it once too often would make it grow.
    const std::string awkward = "A &#38; B\nsecond line \"quoted\" & <tag>";
    auto target = Target(awkward, 0, {"odd\"guid&"});
    // IDs need the same care as names, so the attribute's GUID and the target's GUID hold quotes
    // and ampersands too.
    target->TargetGUID = "a\"b&c";
    const std::string stored = Written({Address(awkward, "http://example.test/?q=&#38;\n", true), target});
    const RWHyperlinkProperties starts[] = {
        {"http://example.test/?q=&#38;\n", stored, true, false, awkward},  // a list
        {"http://example.test/?q=&#38;\n", "", true, true, awkward},       // the simple values alone
    };
    for (const auto& start : starts) {
        const std::string before = Describe(Read(start));
        RWHyperlinkProperties record = start;
        // Each round starts from the record the last one left, so a small drift in one pass would
        // add up and show.
        for (int round = 0; round < 10; ++round) record = Round(record);
        EXPECT_EQ(record.Text, awkward);
        EXPECT_EQ(record.Hyperlink, start.Hyperlink);
        // The second start has no list and must not gain one, since its single link stays plain.
        EXPECT_EQ(record.Hyperlinks, start.Hyperlinks);
        EXPECT_EQ(Describe(Read(record)), before);
    }
    ASSERT_EQ(ReadXML(stored).size(), 2u);
    EXPECT_EQ(ReadXML(stored)[1]->TargetGUID, "a\"b&c");
}

TEST_F(HyperlinkList, OnlyOnePlainAddressLinkIsLeftToTheSimpleValues) {
    // Starts from the same plain default link each time and changes one thing, so a differing
    // result is due to that change.
    const auto with = [&](auto change) {
        auto link = Address("Only", "http://example.test/", true);
        change(*link);
        return RWHyperlinkList{link};
    };
    // Neither change calls for a list: the new-window flag has a simple value of its own, and a
    // lone link is taken as the default even when unmarked.
    EXPECT_EQ(Written(with([](CRWHyperlink& l) { l.OpenInNewWindow = true; l.IsDefault = false; })), "");
    // Each list holds something the simple values have no place for. A target GUID left on an
    // address link is enough, and an empty list is written as an empty Hyperlinks element instead
    // of being left out.
    const RWHyperlinkList written[] = {
        with([](CRWHyperlink& l) { l.TargetGUID = "LEFT-FROM-A-TARGET"; }),
        with([](CRWHyperlink& l) { l.PromptAnswers = 1; }),
        with([](CRWHyperlink& l) { l.HyperlinkType = rwHyperlinkTarget; }),
        with([](CRWHyperlink& l) { l.Attributes.Add(Variant("G"), "G"); }),
        {Address("One", "http://one.test/", true), Address("Two", "http://two.test/")},
        {},
    };
    // Looks for the opening tag at the very start, so neither an unwritten list nor the helper's
    // "failed" can pass.
    for (const auto& links : written) EXPECT_EQ(Written(links).rfind("<Hyperlinks>", 0), 0u) << Describe(links);
}

TEST_F(HyperlinkList, AFieldWithoutAListOpensWithOneDefaultLink) {
    const struct {
        RWHyperlinkProperties record;
        std::string name, url;
        bool rename;
    } cases[] = {
        {{"", "", false, true, ""}, RWResourceText(1161), "http://", true},
        {{"http://example.test/", "", true, false, "Go"}, "Go", "http://example.test/", false},
    };
    for (const auto& c : cases) {
        RWHyperlinkList links;
        // Starts as the opposite of the expected value, so the read has to set it in both cases.
        bool rename = !c.rename;
        ErrorInfoPtr error;
        ASSERT_EQ(ReadHyperlinkList(*document, c.record, links, rename, error), RWStatus::Done);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_TRUE(links[0]->IsDefault);
        EXPECT_EQ(links[0]->DisplayText, c.name);
        EXPECT_EQ(links[0]->HyperlinkType, rwHyperlinkURL);
        EXPECT_EQ(links[0]->URL, c.url);
        EXPECT_EQ(links[0]->OpenInNewWindow, c.record.OpenInNewWindow);
        EXPECT_EQ(rename, c.rename);
    }
    // OK without typing an address: no link, and the new name becomes the text.
    const RWHyperlinkProperties record = Round({"", "", false, true, ""});
    EXPECT_EQ(record.Hyperlink, "");
    EXPECT_FALSE(record.IsHyperlink);
    EXPECT_EQ(record.Text, RWResourceText(1161));
    EXPECT_EQ(record.Hyperlinks, "");
}

TEST_F(HyperlinkList, TheDefaultLinkGivesTheSimpleValues) {
    // Differs from the values expected below, so one that was not overwritten would be noticed.
    // The old list has to go as well.
    const RWHyperlinkProperties before{"http://old.test/", "<Hyperlinks/>", true, false, "Old"};
    const auto apply = [&](const RWHyperlinkList& links) { return Applied(links, before); };
    // The first link marked default, else the last.
    EXPECT_EQ(apply({Address("A", "http://a.test/"), Address("B", "http://b.test/", true),
                     Address("C", "http://c.test/", true)}).Text, "B");
    EXPECT_EQ(apply({Address("A", "http://a.test/"), Address("B", "http://b.test/")}).Text, "B");

    const struct {
        std::string url;
        bool isHyperlink;
        std::string hyperlink;
    } addresses[] = {
        {"HTTP://", false, ""}, {"   ", false, ""}, {"", false, ""}, {" Http:// ", false, ""},
        {"http://x.test/", true, "http://x.test/"}, {" http://x.test/ ", true, " http://x.test/ "},
    };
    for (const auto& a : addresses) {
        auto link = Address("Named", a.url, true);
        link->OpenInNewWindow = true;
        const auto record = apply({link});
        EXPECT_EQ(record.IsHyperlink, a.isHyperlink) << a.url;
        EXPECT_EQ(record.Hyperlink, a.hyperlink) << a.url;
        // Taken from the link even where the address is missing, and so is the text.
        EXPECT_TRUE(record.OpenInNewWindow);
        EXPECT_EQ(record.Text, "Named");
        EXPECT_EQ(record.Hyperlinks, "");  // a list reduced to one plain link
    }
}

TEST_F(HyperlinkList, ATargetLinkTakesAFreshAddressOrKeepsTheFields) {
    // IsHyperlink starts as false, so a true below was set by applying the link.
    const RWHyperlinkProperties before{"http://kept.test/", "", false, false, ""};
    auto found = Target("Run", 1, {region->ID()}, true);
    auto unknown = Target("Gone", 1, {}, true);
    unknown->TargetGUID = "NO-SUCH-REPORT";
    auto strange = Address("Strange", "http://strange.test/", true);
    // Neither an address nor a target link.
    strange->HyperlinkType = 7;

    const auto record = Applied({found}, before);
    EXPECT_TRUE(record.IsHyperlink);
    // The fresh address uses the link's own prompt answers, 1, and its Region attribute.
    EXPECT_EQ(record.Hyperlink, RWGenerateHyperlink(*document, sales, 1, &found->Attributes));
    EXPECT_NE(record.Hyperlinks, "");
    // No report has this GUID, so the old address stays, yet the field still becomes a link.
    EXPECT_EQ(Applied({unknown}, before).Hyperlink, "http://kept.test/");
    EXPECT_TRUE(Applied({unknown}, before).IsHyperlink);
    const auto other = Applied({strange}, before);
    EXPECT_EQ(other.Hyperlink, "http://kept.test/");
    // A link of an unknown type also keeps the old address, but does not make the field a link.
    EXPECT_FALSE(other.IsHyperlink);
    sales->MarkDeleted();  // found by ID, but its name cannot be read: no address is made
    EXPECT_EQ(Applied({found}, before).Hyperlink, "http://kept.test/");
}

TEST_F(HyperlinkList, AStoredDefaultTargetLinkIsReconciledWithTheField) {
    // Both links point at the same report with the same prompt answers, so the difference between
    // them below comes from the default mark.
    const std::string stored = Written({Target("Run", 1, {}, true), Target("Other", 1, {})});
    const std::string current = RWGenerateHyperlink(*document, sales, 1, nullptr);
    // The field's address equals the one the default link would make now, so the link remains a
    // target.
    auto links = Read({current, stored, true, false, "Run"});
    EXPECT_EQ(links[0]->HyperlinkType, rwHyperlinkTarget);
    // The address differs from the fresh one, so the field wins: the default link is turned into
    // an address link that holds what the field holds.
    links = Read({"http://typed.test/", stored, true, false, "Run"});
    EXPECT_EQ(links[0]->HyperlinkType, rwHyperlinkURL);
    EXPECT_EQ(links[0]->URL, "http://typed.test/");
    EXPECT_EQ(links[1]->HyperlinkType, rwHyperlinkTarget);  // only the default link is compared
    sales->MarkDeleted();  // no fresh address can be made: the link stays as read
    EXPECT_EQ(Read({"http://typed.test/", stored, true, false, "Run"})[0]->HyperlinkType, rwHyperlinkTarget);
}

TEST_F(HyperlinkList, StoredTextIsReadAsThePlatformReadsIt) {
    const auto one = [](const std::string& attributes) {
        return "<Hyperlinks><Hyperlink " + attributes + "/></Hyperlinks>";
    };
    // The expected texts give default mark, name, type, URL, target GUID, target type, prompt
    // answers and new-window flag, then the attributes. Flags are read in any case, with blanks
    // around them, or as numbers, where -1 is true. Halves go to the even number: 1.5 gives type 2
    // and 2.5 gives 2 prompt answers. Words in TargetType or PromptAnswers give 0. "&#38;#38;" is
    // decoded once, to "&#38;".
    const struct {
        std::string xml;
        std::string expected;
    } cases[] = {
        {one("IsDefault=\"true\" OpenInNewWindow=\" FALSE \""), "[1||0|||0|0|0]"},
        {one("IsDefault=\"-1\" OpenInNewWindow=\"0\" HyperlinkType=\"7\""), "[1||7|||0|0|0]"},
        {one("TargetType=\"report\" PromptAnswers=\"all\""), "[0||0|||0|0|0]"},
        {one("TargetType=\" 55 \" PromptAnswers=\"2.5\" HyperlinkType=\"1.5\""), "[0||2|||55|2|0]"},
        {one("URL=\"&#38;#38;\" DisplayText=\"a&#10;b\""), "[0|a\nb|0|&#38;||0|0|0]"},
        // elements at any depth, whatever the root is called
        {"<Links><x><Hyperlink DisplayText=\"A\"><y><Attribute GUID=\"G1\"/></y></Hyperlink></x>"
         "<Hyperlink DisplayText=\"B\"/></Links>",
         "[0|A|0|||0|0|0|G1][0|B|0|||0|0|0]"},
        // an attribute belongs to every link around it, in document order
        {"<Hyperlinks><Hyperlink DisplayText=\"A\"><Attribute GUID=\"G1\"/><Hyperlink DisplayText=\"B\">"
         "<Attribute GUID=\"G2\"/></Hyperlink><Attribute GUID=\"G3\"/></Hyperlink></Hyperlinks>",
         "[0|A|0|||0|0|0|G1|G2|G3][0|B|0|||0|0|0|G2]"},
        {"this is no XML", ""},
        {"<Hyperlinks><Hyperlink></Hyperlinks>", ""},
        {"<!DOCTYPE Hyperlinks [<!ENTITY x \"http://evil.test/\">]><Hyperlinks><Hyperlink URL=\"&x;\"/></Hyperlinks>", ""},
        {"<Hyperlinks/>", ""},
    };
    // ReadXML also expects the status Done, so malformed XML and a text with a document type read
    // as an empty list, not as an error.
    for (const auto& c : cases) EXPECT_EQ(Describe(ReadXML(c.xml)), c.expected) << c.xml;
}

TEST_F(HyperlinkList, ABadValueFailsTheReadBeforeAnyLinkIsHandedOut) {
    // "URL" is no number and gives 13, while "1e12" is one but does not fit and gives 6. GUIDs are
    // compared without regard to case, so "abc" and "ABC" in one link collide with 457. In the
    // first case a good link comes before the bad one, and even that is not handed out.
    const struct {
        std::string xml;
        int32_t number;
        std::string named;
    } cases[] = {
        {"<Hyperlinks><Hyperlink/><Hyperlink IsDefault=\"maybe\"/></Hyperlinks>", 13, "IsDefault"},
        {"<Hyperlinks><Hyperlink OpenInNewWindow=\"yes\"/></Hyperlinks>", 13, "OpenInNewWindow"},
        {"<Hyperlinks><Hyperlink HyperlinkType=\"URL\"/></Hyperlinks>", 13, "HyperlinkType"},
        {"<Hyperlinks><Hyperlink HyperlinkType=\"1e12\"/></Hyperlinks>", 6, "HyperlinkType"},
        {"<Hyperlinks><Hyperlink><Attributes><Attribute GUID=\"abc\"/><Attribute GUID=\"ABC\"/></Attributes>"
         "</Hyperlink></Hyperlinks>", 457, "ABC"},
        // the outer link lists its own GUID and the nested link's
        {"<Hyperlinks><Hyperlink DisplayText=\"Outer\"><Attribute GUID=\"abc\"/><Hyperlink>"
         "<Attribute GUID=\"ABC\"/></Hyperlink></Hyperlink></Hyperlinks>", 457, "Outer"},
    };
    for (const auto& c : cases) {
        // Both outputs hold values the read would replace, which shows that a failed read leaves
        // them alone.
        RWHyperlinkList links = {Address("Kept", "http://kept.test/")};
        bool rename = true;
        ErrorInfoPtr error;
        EXPECT_EQ(ReadHyperlinkList(*document, {"", c.xml, false, false, ""}, links, rename, error), RWStatus::Failed);
        ASSERT_NE(error, nullptr) << c.xml;
        EXPECT_EQ(error->Number(), c.number) << c.xml;
        EXPECT_NE(error->Description().find(c.named), std::string::npos) << error->Description();
        EXPECT_EQ(Describe(links), "[0|Kept|0|http://kept.test/||0|0|0]");
        EXPECT_TRUE(rename);
    }
}

TEST_F(HyperlinkList, DeepNestingIsReadWithoutRecursion) {
    // Deep enough that a reader calling itself for each level would be likely to run out of stack.
    constexpr int kDepth = 100000;
    std::string deep;
    for (int i = 0; i < kDepth; ++i) deep += "<n>";
    deep += "<Hyperlink DisplayText=\"Deep\"/>";
    for (int i = 0; i < kDepth; ++i) deep += "</n>";
    EXPECT_EQ(Describe(ReadXML(deep)), "[0|Deep|0|||0|0|0]");

    std::string nested;
    for (int i = 0; i < kDepth; ++i) nested += "<Hyperlink>";
    // One attribute inside 100000 links is listed once by each. These 100000 entries stay below
    // the 2.3 million characters of the link tags, so the nest is accepted.
    nested += "<Attribute GUID=\"G\"/>";
    for (int i = 0; i < kDepth; ++i) nested += "</Hyperlink>";
    const auto links = ReadXML(nested);
    ASSERT_EQ(links.size(), size_t(kDepth));
    // Document order puts the outermost link first and the innermost last; both list the
    // attribute.
    EXPECT_EQ(links.front()->Attributes.Count(), 1);
    EXPECT_EQ(links.back()->Attributes.Count(), 1);
}

// Each link of a nest holding an attribute of its own would list every attribute inside it: the
// read refuses such a text once the entries outgrow the text, long before they are many.
TEST_F(HyperlinkList, ANestThatWouldListQuadraticallyManyAttributesIsRefused) {
    // Link number i would list the attributes from i to 19999, which makes 20000 * 20001 / 2 =
    // 200010000 entries from a text of less than a million characters.
    constexpr int kDepth = 20000;
    std::string nested;
    for (int i = 0; i < kDepth; ++i) nested += "<Hyperlink><Attribute GUID=\"G" + std::to_string(i) + "\"/>";
    for (int i = 0; i < kDepth; ++i) nested += "</Hyperlink>";
    RWHyperlinkList links = {Address("Kept", "http://kept.test/")};
    bool rename = true;
    ErrorInfoPtr error;
    EXPECT_EQ(ReadHyperlinkList(*document, {"", nested, false, false, ""}, links, rename, error), RWStatus::Failed);
    ASSERT_NE(error, nullptr);
    // A different number from the duplicate GUIDs' 457: the GUIDs here are all distinct, and the
    // nesting is what is refused.
    EXPECT_EQ(error->Number(), 5);
    EXPECT_NE(error->Description().find("nest too deep"), std::string::npos) << error->Description();
    EXPECT_EQ(Describe(links), "[0|Kept|0|http://kept.test/||0|0|0]");
}

TEST_F(HyperlinkList, ApplyingNoLinkFailsAndChangesNothing) {
    const RWHyperlinkProperties before{"http://kept.test/", "<Hyperlinks/>", true, true, "Kept"};
    // The empty list has no link to take values from. In the other, "A" is not marked default, so
    // the choice falls on the last entry, which is null.
    const RWHyperlinkList lists[] = {{}, {Address("A", "http://a.test/"), nullptr}};
    for (const auto& links : lists) {
        RWHyperlinkProperties record = before;
        // Filled beforehand, so the checks can tell that a failed apply neither stores the
        // buffer's text in the record nor changes the buffer.
        auto buffer = std::make_shared<CRWStringConcatenator>();
        ErrorInfoPtr error;
        RWStatus appended = RWStatus::Failed;
        buffer->Append("<Hyperlinks></Hyperlinks>", error, appended);
        EXPECT_EQ(ApplyHyperlinkList(*document, links, buffer, record, error), RWStatus::Failed);
        EXPECT_EQ(error->Number(), 91);
        EXPECT_EQ(record.Hyperlinks, before.Hyperlinks);
        EXPECT_EQ(record.Text, before.Text);
        EXPECT_EQ(buffer->GetString(), "<Hyperlinks></Hyperlinks>");
    }
    std::shared_ptr<CRWStringConcatenator> buffer;
    ErrorInfoPtr error;
    // Writing refuses a null link as well, and hands out no half-written buffer.
    EXPECT_EQ(WriteHyperlinkList({nullptr}, buffer, error), RWStatus::Failed);
    EXPECT_EQ(buffer, nullptr);
}

}  // namespace
}  // namespace rw
