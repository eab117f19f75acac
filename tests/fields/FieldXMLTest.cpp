#include <algorithm>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/FieldXMLAttributes.h"
#include "fields/RWFieldKindTable.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWSDP.h"
#include "layout/BandsFixture.h"
#include "platform/messaging/CErrorHandler.h"
#include "platform/server/CPropertySets.h"
#include "platform/server/CThresholdSetList.h"
#include "properties/modRWProperties.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IThresholds.h"
#include "support/RegistryObjects.h"

namespace rw {
namespace {

// What the stand-ins of the lasting kinds heard.
struct KindLog {
    std::vector<std::string> written;                       // IDs whose children were written
    std::vector<std::pair<std::string, int32_t>> read;      // ID and the mode handed down
    std::vector<std::pair<std::string, std::string>> targets;  // selector, target
    std::function<void()> whileWriting;                     // run inside each writer, when set
};
KindLog* gLog = nullptr;

std::shared_ptr<IRWObject> MakeStandIn(CRWDocument&, CRWFieldsData& table, int32_t row, ErrorInfoPtr&,
                                       RWStatus& status) {
    status = RWStatus::Done;
    return std::make_shared<test::TestField>(table.ID(row), static_cast<RWFieldType>(table.FieldType(row)));
}
// The ID is logged first, then the hook runs, and only then is the child element appended. A hook
// that changes the registry therefore does so in the middle of a field's writing, while the
// field's own text is still completed.
void WriteChildren(IRWObject& field, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    gLog->written.push_back(field.ID());
    if (gLog->whileWriting) gLog->whileWriting();
    buffer.Append("<eKind/>", errorInfo, status);
}
// Only the mode is noted and the element itself is ignored, so tests can see which mode the table
// hands down but not what a kind would read from its children.
void ReadChildren(IRWObject& field, int32_t mode, const XMLDOMElement&, int32_t, int32_t, ErrorInfoPtr&,
                  RWStatus& status) {
    gLog->read.emplace_back(field.ID(), mode);
    status = RWStatus::Done;
}
// Adds nothing to the selector; the logged pair of selector and target is the whole effect.
void AddTarget(IRWObject& selector, const std::string& target, ErrorInfoPtr&, RWStatus& status) {
    gLog->targets.emplace_back(selector.ID(), target);
    status = RWStatus::Done;
}

// Stand-ins for panels, panel stacks and selectors for one test, the old entries back afterwards.
class LastingKinds {
public:
    explicit LastingKinds(KindLog& log) {
        gLog = &log;
        for (const auto type : {RWFieldType::Panel, RWFieldType::PanelStack, RWFieldType::Selector}) {
            // SetFieldKindEntry answers the entry it replaces. These are kept in the order of this
            // loop, which the destructor's list of types must repeat.
            old_.push_back(SetFieldKindEntry(type, {MakeStandIn, WriteChildren, ReadChildren, AddTarget}));
        }
    }
    ~LastingKinds() {
        const RWFieldType types[] = {RWFieldType::Panel, RWFieldType::PanelStack, RWFieldType::Selector};
        for (size_t at = 0; at < old_.size(); ++at) SetFieldKindEntry(types[at], old_[at]);
        gLog = nullptr;
    }
    LastingKinds(const LastingKinds&) = delete;
    LastingKinds& operator=(const LastingKinds&) = delete;

private:
    std::vector<RWFieldKindEntry> old_;
};

// The record table of a real strip of a loaded document; the strip's field group holds one text
// field node.
class FieldXML : public test::Bands {
protected:
    FieldXML() {
        // The server nodes are made before the section and strip that load from them. The one
        // field node is why the table already holds a row when a test starts, so rows added by
        // tests are never the first.
        auto node = banded.content.Section(server::kSectionDetail);
        auto stripNode = node.Subsection();
        fieldNode = stripNode.Field(3, "text", "T");
        section = AddSection(RWSectionType::Detail, body->ID(), node.Node());
        strip = Strip(*section, 1);
        data = strip->Fields()->Data();
    }

    int32_t Add(RWFieldType type) {
        int32_t row = -1;
        data->AddNew(type, row, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        return row;
    }
    std::string Xml(int32_t row) {
        CRWStringConcatenator buffer;
        data->SaveToXML(row, buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer.GetString();
    }
    // Reads `xml` into the existing row; answers the status.
    RWStatus Read(int32_t row, const std::string& xml, int32_t what = -1, int32_t except = 0, int32_t mode = 3) {
        // Creates no row and expects no particular outcome; the status is returned because the
        // bad-input tests need it to be a failure. By default all parts are taken (`what` -1,
        // `except` 0).
        XMLDOMDocument parsed;
        parsed.Load(xml);
        data->LoadFromXML(mode, row, parsed.DocumentElement(), what, except, errorInfo, status);
        return status;
    }
    // Makes a row from `xml` as a paste or replay does and reads it.
    int32_t Paste(const std::string& xml, int32_t mode = 3, int32_t what = -1, int32_t except = 0) {
        XMLDOMDocument parsed;
        parsed.Load(xml);
        int32_t row = -1;
        // Two steps on the same element: AddFromXML makes the row, then LoadFromXML fills it. Only
        // the first is checked here, so a caller that cares about the read must look at `status`
        // itself.
        data->AddFromXML(mode, parsed.DocumentElement(), row, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done) << xml;
        data->LoadFromXML(mode, row, parsed.DocumentElement(), what, except, errorInfo, status);
        return row;
    }
    // The start tag of the row's element; its position among the strip's fields unless given (the
    // strip's own text field loads first).
    std::string Head(int32_t row, int32_t position = 0) {
        // Zero stands for "look it up" and asks the registry for the position at the time of the
        // call, so a move or removal made in between changes the expected tag.
        if (position == 0) position = document->Storage()->GetIndex(data->ID(row));
        return "<eF aID=\"" + data->ID(row) + "\" aIx=\"" + std::to_string(position) + "\" aF=\"" +
               std::to_string(data->FieldType(row)) + "\" aPID=\"" + strip->ID() + "\">";
    }
    CRWReferences& References() { return *std::dynamic_pointer_cast<CRWReferences>(document->References()); }
    // The strip's collection as each field's own writer writes it, from its start to the child
    // `stop` of the registry, that child's field included when `through`.
    std::string CollectionUpTo(const std::string& stop, bool through) {
        // The text has no closing tag, because it is compared with a builder whose walk broke off.
        // The loop has no test for running out of children, so `stop` must be a child of this
        // collection. When `through` is false it breaks before GetIndex, which lets `stop` be a
        // child without a row.
        auto& storage = *document->Storage();
        std::string text = "<eFs aID=\"" + strip->Fields()->ID() + "\">";
        for (auto key = storage.GetFirstChildID(data->ContainerID());; key = storage.GetNextSiblingID(key)) {
            if (key == stop && !through) break;
            int32_t row = -1;
            data->GetIndex(key, row, errorInfo, status);
            text += Xml(row);
            if (key == stop) break;
        }
        return text;
    }
    // Writes the strip's collection, which must fail with `written` in the builder; answers the
    // first report of the failure.
    CErrorHandler::Record CollectionFailure(const std::string& written) {
        // The count is taken before the write, so it is also the index of the first report the
        // write adds. Later reports of the same failure, from callers further out, do not matter.
        const size_t reports = reporter->Records().size();
        CRWStringConcatenator buffer;
        strip->Fields()->SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_EQ(buffer.GetString(), written);
        // GoogleTest's ASSERT macros work only in functions that return void, so the failure is
        // added by hand and an empty record returned, rather than indexing past the end.
        if (reporter->Records().size() <= reports) {
            ADD_FAILURE() << "the failure was not reported";
            return {};
        }
        return reporter->Records()[reports];
    }

    std::shared_ptr<server::CFieldNode> fieldNode;
    std::shared_ptr<CRWSection> section;
    std::shared_ptr<CRWSubsection> strip;
    std::shared_ptr<CRWFieldsData> data;
};

// ---- Written text ----

TEST_F(FieldXML, ALineAtItsDefaultsWritesAnEmptyStyleAndOnlyItsNameAndLength) {
    const int32_t line = Add(RWFieldType::Line);
    // An element with nothing in it gives every member its default.
    ASSERT_EQ(Read(line, "<eF><eC/><eS/></eF>"), RWStatus::Done);
    data->SetName(line, "Line 1");
    data->SetWidth(line, 2.5);
    // The space in the name is written as a character reference, and "aW" appears because 2.5 was
    // set after the defaults were read. All other members still equal their defaults and are
    // absent.
    EXPECT_EQ(Xml(line), Head(line) + "<eC aN=\"Line&#32;1\" aW=\"2.5\"/><eS/></eF>");
}

TEST_F(FieldXML, LeavesOutWhatEqualsItsDefaultAndWritesTheRest) {
    const int32_t shape = Add(RWFieldType::Shape);
    ASSERT_EQ(Read(shape, "<eF><eC/><eS/></eF>"), RWStatus::Done);
    data->SetVisible(shape, false);
    // 16777215 equals the default back colour and so must not appear in the first text, while 255
    // below must.
    data->SetBackColor(shape, 16777215);
    data->SetRoundedCorners(shape, true);  // shapes carry it whatever the catalogue says
    EXPECT_EQ(Xml(shape), Head(shape) + "<eC aN=\"\" aV=\"False\"/><eS aRC=\"True\"/></eF>");
    data->SetBackColor(shape, 255);
    EXPECT_NE(Xml(shape).find("<eS aBC=\"255\" aRC=\"True\"/>"), std::string::npos);
}

TEST_F(FieldXML, NumbersAreWrittenAndReadWithAPointUnderAnyLocale) {
    // setlocale answers null when the locale is not installed, and the test is then skipped.
    // German uses a decimal comma, so a writer or reader that followed the locale would give
    // "0,25" or stop at the point.
    const char* german = std::setlocale(LC_ALL, "de_DE.utf8");
    if (!german) GTEST_SKIP() << "no German locale here";
    const int32_t line = Add(RWFieldType::Line);
    data->SetHeight(line, 0.25);
    const std::string xml = Xml(line);
    const int32_t copy = Paste(xml);
    // Both the write and the paste have to run before this line, or the test would pass without
    // having tried the German locale. It also restores the locale before any check, so the tests
    // that follow are not affected.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(xml.find("aH=\"0.25\""), std::string::npos) << xml;
    EXPECT_EQ(status, RWStatus::Done);
    // 0.25 has an exact binary form, so the comparison needs no tolerance.
    EXPECT_EQ(data->Height(copy), 0.25);
}

TEST_F(FieldXML, ATextFieldCarriesItsNumberFormatAndCharsetWhateverTheirValues) {
    const int32_t text = Add(RWFieldType::Text);
    const std::string xml = Xml(text);
    // Zero, empty and False are written here too, unlike the members that are left out at their
    // defaults. A row that was only added, never read or set, shows this best.
    for (const char* name : {"aFCh=\"0\"", "aFN=\"\"", "aNC=\"0\"", "aNCP=\"0\"", "aNCS=\"\"", "aND=\"0\"",
                             "aNF=\"\"", "aNN=\"0\"", "aNT=\"False\"", "aTx=\"\""}) {
        EXPECT_NE(xml.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(xml.find("aLDir"), std::string::npos);
}

TEST_F(FieldXML, TextsSurviveTheRoundTripExactly) {
    const int32_t text = Add(RWFieldType::Text);
    // A literal "&#60;" must not come back as "<", so its ampersand has to be escaped. An XML
    // parser also turns raw line breaks and tabs in attributes into spaces, so "\r\n" and "\t"
    // survive only as character references.
    data->SetName(text, "a &#60; b\r\nc\td \"e\" ;#");
    data->SetFilterDetailsFormatting(text, "x=\"1\" <y> & z");
    data->SetText(text, "line one\nline two");
    const int32_t copy = Paste(Xml(text), 1);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(data->Name(copy), "a &#60; b\r\nc\td \"e\" ;#");
    EXPECT_EQ(data->FilterDetailsFormatting(copy), "x=\"1\" <y> & z");
    EXPECT_EQ(data->Text(copy), "line one\nline two");
}

// ---- Every attribute of the style table, for every kind that carries it ----

// A value of the attribute's type that is not its default, as attribute text.
std::string MarkedText(const FieldXMLAttribute& attribute) {
    if (attribute.gradient) return "4";  // one of the six variants a format keeps
    // The value is derived from the default so that it differs from it: an integer default of 10
    // gives "17", a double of 0.5 gives "0.625", and a Boolean is turned round. The 0.125 is exact
    // in binary, so the text and the number match after a round trip. Escaped texts carry a space,
    // "<", "&", a quote and a line break.
    switch (attribute.encoding) {
        case FieldXMLEncoding::Integer:
        case FieldXMLEncoding::NumberText: return std::to_string(static_cast<int32_t>(attribute.number) + 7);
        case FieldXMLEncoding::Boolean: return attribute.number != 0 ? "False" : "True";
        case FieldXMLEncoding::Double: return Variant(attribute.number + 0.125).ToString();
        case FieldXMLEncoding::Escaped: return std::string(attribute.name) + "&#32;&lt;&amp;&quot;&#10;x";
        default: return std::string("R7") + attribute.name;
    }
}

// These encodings are left out both of the generated style and of the comparisons, so the
// round-trip test proves nothing about them.
bool Special(const FieldXMLAttribute& attribute) {
    return attribute.encoding == FieldXMLEncoding::DataSourceID || attribute.encoding == FieldXMLEncoding::TemplateID ||
           attribute.encoding == FieldXMLEncoding::ProviderIDs;
}

std::string StyleOf(int32_t kind) {
    std::string style = "<eS";
    // Built from the same table and the same test of applicability as the checks use, so an
    // attribute added to the style table is covered without a change here.
    for (const auto& attribute : FieldXMLStyleAttributes()) {
        if (FieldXMLAttributeApplies(attribute, kind) && !Special(attribute)) {
            style += std::string(" ") + attribute.name + "=\"" + MarkedText(attribute) + "\"";
        }
    }
    return style + "/>";
}

TEST_F(FieldXML, EveryStyleAttributeOfEveryKindComesBackAndItsAbsenceGivesTheDefault) {
    KindLog log;
    LastingKinds kinds(log);
    for (int32_t kind = 1; kind <= 9; ++kind) {
        SCOPED_TRACE(kind);
        const int32_t row = Add(static_cast<RWFieldType>(kind));
        const std::string input = "<eF><eC aN=\"n\"/>" + StyleOf(kind) + "</eF>";
        ASSERT_EQ(Read(row, input), RWStatus::Done);
        const std::string once = Xml(row);
        const int32_t copy = Paste(once);
        ASSERT_EQ(status, RWStatus::Done);
        const std::string twice = Xml(copy);
        // The start tag is cut off before comparing, since the copy has its own ID and position.
        // Everything from "eC" on must be identical.
        EXPECT_EQ(twice.substr(twice.find("<eC")), once.substr(once.find("<eC")));

        // Input and output are compared as parsed attributes, because the generated text and the
        // writer may differ in order and in how characters are escaped.
        XMLDOMDocument given, written;
        given.Load(input);
        written.Load(once);
        const auto givenStyle = given.DocumentElement().FirstElementByTagName("eS");
        const auto writtenStyle = written.DocumentElement().FirstElementByTagName("eS");
        for (const auto& attribute : FieldXMLStyleAttributes()) {
            if (!FieldXMLAttributeApplies(attribute, kind) || Special(attribute)) continue;
            EXPECT_EQ(writtenStyle.GetAttribute(attribute.name), givenStyle.GetAttribute(attribute.name))
                << attribute.name;
        }

        // Absent: the defaults come back and are left out again; kept members stay.
        ASSERT_EQ(Read(copy, "<eF><eC/><eS/></eF>"), RWStatus::Done);
        written.Load(Xml(copy));
        const auto defaults = written.DocumentElement().FirstElementByTagName("eS");
        for (const auto& attribute : FieldXMLStyleAttributes()) {
            if (!FieldXMLAttributeApplies(attribute, kind) || Special(attribute)) continue;
            // Two groups are still written after an empty read. Members flagged `kept` hold on to
            // the marked value, while number texts fall to 0 and are written as "0" all the same.
            // The rest must vanish from the element.
            const bool kept = attribute.kept || attribute.encoding == FieldXMLEncoding::NumberText;
            if (kept) {
                if (attribute.kept) {
                    EXPECT_EQ(defaults.GetAttribute(attribute.name), givenStyle.GetAttribute(attribute.name))
                        << attribute.name;
                } else {
                    EXPECT_EQ(defaults.GetAttribute(attribute.name), std::optional<std::string>("0")) << attribute.name;
                }
            } else {
                EXPECT_FALSE(defaults.HasAttribute(attribute.name)) << attribute.name;
            }
        }
    }
}

// The kinds' answers are kept per kind, and follow a row of the catalogue written since.
TEST_F(FieldXML, TheStyleAttributesOfAKindAreKeptAndFollowTheCatalogue) {
    const auto style = FieldXMLStyleAttributes();
    const auto matches = [&](int32_t kind) {
        // The answer runs parallel to the style table, one flag per attribute at the same index,
        // and is null for a kind outside 1 to 9. Sizes are compared before the loop so that no
        // index runs past its end.
        const auto* applying = FieldXMLStyleAttributesApplying(kind);
        if (!applying || applying->size() != style.size()) return false;
        for (std::size_t at = 0; at < style.size(); ++at) {
            if (((*applying)[at] != 0) != FieldXMLAttributeApplies(style[at], kind)) return false;
        }
        return true;
    };
    for (int32_t kind = 1; kind <= 9; ++kind) EXPECT_TRUE(matches(kind)) << kind;
    EXPECT_EQ(FieldXMLStyleAttributesApplying(0), nullptr);
    EXPECT_EQ(FieldXMLStyleAttributesApplying(10), nullptr);
    // A guarded attribute lines carry: the catalogue takes its property from lines, then gives it back.
    constexpr int32_t kLine = 4;
    // Finds an attribute that depends on a catalogue property (a guard other than 0), is not tied
    // to a single kind and applies to lines. Only for such an attribute can changing the catalogue
    // change the answer.
    std::size_t at = 0;
    while (at < style.size() && (style[at].guard == 0 || style[at].onlyKind != 0 || !FieldXMLAttributeApplies(style[at], kLine))) ++at;
    ASSERT_LT(at, style.size());
    const int32_t guard = style[at].guard;
    const auto has = [&](int32_t kind) { return RWDoesFieldSupportProperty(kind, guard); };
    const auto write = [&](bool line) {
        // The arguments are not in numeric order: kind 6 comes fourth, and lines, kind 4, come
        // fifth. The other kinds are given their present values, so only the entry for lines
        // changes.
        UpdateRowInFieldLookup(has(1), has(2), has(3), has(6), line, has(5), has(7), has(8), has(9), guard);
    };
    write(false);
    // The answers for lines were already asked for above, so a kept answer that ignored the
    // catalogue would still say that the attribute applies.
    EXPECT_EQ((*FieldXMLStyleAttributesApplying(kLine))[at], 0);
    EXPECT_TRUE(matches(kLine));
    // The checks before this one are EXPECTs, so a failed one still lets the property be given
    // back to lines.
    write(true);
    EXPECT_NE((*FieldXMLStyleAttributesApplying(kLine))[at], 0);
}

TEST_F(FieldXML, SomeMembersReadDirectly) {
    const int32_t grid = Add(RWFieldType::GridGraph);
    ASSERT_EQ(Read(grid, "<eF><eC/><eS aTiFCh=\"134\" aFCh=\"9\"/></eF>"), RWStatus::Done);
    EXPECT_EQ(data->TitleFontCharset(grid), 134);
    EXPECT_EQ(data->FontCharset(grid), 0);  // grids have no font of their own
    const int32_t text = Add(RWFieldType::Text);
    data->SetFontName(text, "Arial");
    data->SetFontSize(text, 14);
    ASSERT_EQ(Read(text, "<eF><eC/><eS/></eF>"), RWStatus::Done);
    // With both attributes absent, the font name stays as it was but the size falls back to 10.
    EXPECT_EQ(data->FontName(text), "Arial");
    EXPECT_EQ(data->FontSize(text), 10);
    const int32_t shape = Add(RWFieldType::Shape);
    data->SetRoundedCorners(shape, true);
    // The 4 in `except` shuts out formatting, so the absent corner attribute resets nothing. The
    // same element without that mask then does reset it.
    ASSERT_EQ(Read(shape, "<eF><eC/><eS/></eF>", -1, 4), RWStatus::Done);
    EXPECT_TRUE(data->RoundedCorners(shape));  // formatting not taken
    ASSERT_EQ(Read(shape, "<eF><eC/><eS/></eF>"), RWStatus::Done);
    EXPECT_FALSE(data->RoundedCorners(shape));
}

// ---- Masks ----

TEST_F(FieldXML, TheMasksChooseWhatIsTaken) {
    // The cases pin down the bits: 1 is the name, 2 the position, 4 the formatting, and what
    // counts is `what` without the bits of `except`. For 3 and 1 that leaves 2, so only the
    // position is taken. The height mode belongs to the rest although it stands in "eS".
    struct Case {
        int32_t what, except;
        bool name, position, format, rest;
    };
    const Case cases[] = {
        {-1, 2, true, false, true, true},    // cut and paste
        {-1, 3, false, false, true, true},   // duplicate
        {-1, 1, false, true, true, true},    // paste into one container: all but the name
        {-1, 0, true, true, true, true},     // undo replay
        {-1, 4, true, true, false, true},
        {4, 0, false, false, true, false},
        {3, 1, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.what) + "/" + std::to_string(c.except));
        const int32_t shape = Add(RWFieldType::Shape);
        // The first read, unmasked, sets every member to 1 or "a" and the second offers 2 or "b",
        // so each member tells which read it came from.
        ASSERT_EQ(Read(shape, "<eF><eC aN=\"a\" aL=\"1\" aT=\"1\" aH=\"1\"/><eS aBC=\"1\" aHM=\"1\"/></eF>"),
                  RWStatus::Done);
        ASSERT_EQ(Read(shape, "<eF><eC aN=\"b\" aL=\"2\" aT=\"2\" aH=\"2\"/><eS aBC=\"2\" aHM=\"2\"/></eF>",
                       c.what, c.except),
                  RWStatus::Done);
        EXPECT_EQ(data->Name(shape), c.name ? "b" : "a");
        EXPECT_EQ(data->Left(shape), c.position ? 2 : 1);
        EXPECT_EQ(data->Top(shape), c.position ? 2 : 1);
        EXPECT_EQ(data->BackColor(shape), c.format ? 2 : 1);
        EXPECT_EQ(data->Height(shape), c.rest ? 2 : 1);
        EXPECT_EQ(data->HeightMode(shape), c.rest ? 2 : 1);
    }
}

TEST_F(FieldXML, WithoutAPositionTheFieldGoesToTheCorner) {
    const int32_t line = Add(RWFieldType::Line);
    data->SetLeft(line, 3);
    ASSERT_EQ(Read(line, "<eF><eC/><eS/></eF>", -1, 0), RWStatus::Done);
    // A position that is due but absent is read as 0 rather than left at 3.
    EXPECT_EQ(data->Left(line), 0);
    EXPECT_TRUE(data->Visible(line));
}

// ---- Bad input ----

TEST_F(FieldXML, BadInputFailsWithOneReportAndKeepsWhatWasRead) {
    KindLog log;
    LastingKinds kinds(log);
    struct Case {
        RWFieldType kind;
        const char* xml;
    };
    // Besides missing elements and unreadable numbers or Booleans, a reference without its
    // property or its source is bad input, for the grid's provider (122) as well as for the stack
    // (135).
    const Case cases[] = {
        {RWFieldType::Shape, "<eF><eS/></eF>"},
        {RWFieldType::Shape, "<eF><eC aN=\"new\"/></eF>"},
        {RWFieldType::Shape, "<eF><eC aN=\"new\" aH=\"x1\"/><eS/></eF>"},
        {RWFieldType::Shape, "<eF><eC aN=\"new\" aH=\"\"/><eS/></eF>"},
        {RWFieldType::Shape, "<eF><eC aN=\"new\"/><eS aBC=\"12ab\"/></eF>"},
        {RWFieldType::Shape, "<eF><eC aN=\"new\"/><eS aDrS=\"maybe\"/></eF>"},
        {RWFieldType::GridGraph, "<eF><eC aN=\"new\"/><eS/><eRs><eR aRefSrc=\"R1\"/></eRs></eF>"},
        {RWFieldType::GridGraph, "<eF><eC aN=\"new\"/><eS/><eRs><eR aRefProp=\"122\" aRefIndex=\"1\"/></eRs></eF>"},
        {RWFieldType::PanelStack, "<eF><eC aN=\"new\"/><eS/><eRs><eR aRefProp=\"135\"/></eRs></eF>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const int32_t row = Add(c.kind);
        data->SetName(row, "old");
        const size_t reports = reporter->Records().size();
        // Cleared on each round, because the error left by the previous case would otherwise
        // satisfy the check below.
        errorInfo = nullptr;
        EXPECT_EQ(Read(row, c.xml), RWStatus::Failed);
        EXPECT_TRUE(errorInfo);
        EXPECT_EQ(reporter->Records().size(), reports + 1);
        EXPECT_EQ(reporter->Records().back().procedureName, "LoadFromXML");
        // The name is read before the part that fails and is not rolled back. The case without
        // "eC" is left out since it has no name to give.
        if (std::string(c.xml).find("<eC aN") != std::string::npos) {
            EXPECT_EQ(data->Name(row), "new");
        }
    }
}

TEST_F(FieldXML, APasteCanCheckTheAttributesBeforeItCreatesAnything) {
    struct Case {
        int32_t kind, what, except;
        const char* xml;
        bool readable;
    };
    const Case cases[] = {
        {8, -1, 0, "<eF><eC aN=\"n\" aH=\"1.5\"/><eS aBC=\"255\"/></eF>", true},
        {8, -1, 0, "<eF><eS/></eF>", false},
        {8, -1, 0, "<eF><eC/></eF>", false},
        {8, 2, 0, "<eF><eC aL=\"1\"/></eF>", true},  // nothing of "eS" is due
        {8, -1, 0, "<eF><eC/><eS aBC=\"12ab\"/></eF>", false},
        {8, -1, 4, "<eF><eC/><eS aBC=\"12ab\"/></eF>", true},  // formatting not taken
        {4, -1, 0, "<eF><eC/><eS aBC=\"12ab\"/></eF>", true},  // lines have no back colour
        {9, -1, 0, "<eF><eC/><eS aFCh=\"x\"/></eF>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        XMLDOMDocument parsed;
        parsed.Load(c.xml);
        // An empty answer means that the element can be read. The masks matter here as in a real
        // read: a bad value in a part that is not taken, or that the kind does not carry, is no
        // obstacle.
        EXPECT_EQ(CheckFieldXMLAttributes(parsed.DocumentElement(), c.kind, c.what, c.except).empty(), c.readable);
    }
    EXPECT_EQ(data->RecordCount(), 1);  // the strip's own text field
}

// ---- References ----

TEST_F(FieldXML, AReplayedProviderIsBackAtItsPlaceAmongItsUsersProviders) {
    const int32_t user = Add(RWFieldType::GridGraph);
    const int32_t provider = Add(RWFieldType::GridGraph);
    const std::string w = data->ID(user);
    const std::string p = data->ID(provider);
    // The provider is added between two others, so it is second of three and must be written with
    // aRefIndex 2.
    for (const std::string& target : {std::string("X1"), p, std::string("X2")}) {
        auto sdp = std::make_shared<CRWSDP>();
        sdp->Construct2(w, target, errorInfo, status);
        References().Add(sdp);
    }
    const std::string xml = Xml(provider);
    EXPECT_NE(xml.find("<eRs><eR aRefIndex=\"2\" aRefProp=\"122\" aRefSrc=\"" + w + "\" aRefTgt=\"" + p +
                       "\"/></eRs>"),
              std::string::npos)
        << xml;
    // Both the reference and the registry entry are removed, so the grid's list shrinks to "X1,X2"
    // and the paste has to put both back from the text alone.
    References().RemoveByTargetObject(p);
    Storage().Remove(p, errorInfo, status);
    ASSERT_EQ(References().GetTargetIDs(w, 122), "X1,X2");

    // Mode 4 is the replay: the field returns under its old ID and in its old row. Index 2 then
    // places it between X1 and X2 instead of at the end.
    const int32_t back = Paste(xml, 4);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(back, provider);
    EXPECT_EQ(References().GetTargetIDs(w, 122), "X1," + p + ",X2");
    EXPECT_EQ(data->SecondaryDataProviders(user), "X1," + p + ",X2");
}

TEST_F(FieldXML, OnlyALiveGridGraphGetsItsProviderBack) {
    const int32_t text = Add(RWFieldType::Text);
    // One source names no field and the other names a text field, which cannot have providers.
    // Both are passed over without failing the read.
    const std::string xml = "<eF aF=\"1\"><eC/><eS/><eRs><eR aRefIndex=\"1\" aRefProp=\"122\" aRefSrc=\"R999\"/>"
                            "<eR aRefIndex=\"1\" aRefProp=\"122\" aRefSrc=\"" + data->ID(text) + "\"/></eRs></eF>";
    Paste(xml);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(References().GetTargetIDs("R999", 122), "");
    EXPECT_EQ(References().GetTargetIDs(data->ID(text), 122), "");
}

TEST_F(FieldXML, APastedFieldASelectorTargetedIsAddedToItsTargetsWithoutARecord) {
    KindLog log;
    LastingKinds kinds(log);
    const int32_t selector = Add(RWFieldType::Selector);
    const int32_t text = Add(RWFieldType::Text);
    const std::string s = data->ID(selector);
    // Of the three sources only the first is a selector; the text field and the unknown ID must
    // add nothing. Two pastes therefore log two targets, not six.
    const std::string refs = "<eRs><eR aRefIndex=\"1\" aRefProp=\"135\" aRefSrc=\"" + s + "\"/>"
                             "<eR aRefIndex=\"1\" aRefProp=\"135\" aRefSrc=\"" + data->ID(text) + "\"/>"
                             "<eR aRefIndex=\"1\" aRefProp=\"135\" aRefSrc=\"R999\"/></eRs>";
    Forget();
    const int32_t stack = Paste("<eF aF=\"6\"><eC/><eS/>" + refs + "</eF>", 2);
    ASSERT_EQ(status, RWStatus::Done);
    const int32_t grid = Paste("<eF aF=\"1\"><eC/><eS/>" + refs + "</eF>", 3);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_EQ(log.targets.size(), 2u);
    EXPECT_EQ(log.targets[0], std::make_pair(s, data->ID(stack)));
    EXPECT_EQ(log.targets[1], std::make_pair(s, data->ID(grid)));
    // The targets were added, yet neither paste may have pushed anything on the manager.
    EXPECT_TRUE(services->manager->pushed.empty());
    // A duplicated stack hands its own reader a paste, so its panels take new IDs.
    ASSERT_EQ(log.read.size(), 1u);
    EXPECT_EQ(log.read[0].second, 3);
}

TEST_F(FieldXML, LastingKindsWriteTheirOwnChildren) {
    KindLog log;
    LastingKinds kinds(log);
    const int32_t panel = Add(RWFieldType::Panel);
    const std::string xml = Xml(panel);
    // The kind's own children come after the style element and are the last thing before the
    // closing tag.
    EXPECT_NE(xml.find("/><eKind/></eF>"), std::string::npos) << xml;
    EXPECT_EQ(log.written, std::vector<std::string>{data->ID(panel)});
    Paste(xml, 2);
    ASSERT_EQ(log.read.size(), 1u);
    EXPECT_EQ(log.read[0].second, 2);  // a panel keeps the duplicate's mode
}

// ---- Thresholds ----

constexpr const char* kZIndexSet = "38F2C9E75C564641BF474741AB6F4129";

// The cast gives null for any other implementation, and callers use the result unchecked, so this
// suits only sets whose format is the server's own.
std::shared_ptr<server::CPropertySets> SetsOf(const std::shared_ptr<IThresholdSet>& set) {
    return std::dynamic_pointer_cast<server::CPropertySets>(set->Format()->PropertySets());
}

TEST_F(FieldXML, ThresholdsAreEmptyWithoutAFieldGroupNode) {
    auto node = banded.content.Section(server::kSectionDetail);
    // Unlike the fixture's strip, this one gets no field node, so it has no field group to search.
    node.Subsection();
    auto bare = Strip(*AddSection(RWSectionType::Detail, body->ID(), node.Node()), 1);
    auto table = bare->Fields()->Data();
    int32_t row = -1;
    table->AddNew(RWFieldType::Text, row, errorInfo, 0, status);
    // The key is a real one from the other strip, so the empty answer is due to the missing group
    // and not to a missing key. That case must stay unreported.
    table->SetCOMKey(row, fieldNode->Key());
    const size_t reports = reporter->Records().size();
    EXPECT_FALSE(table->Thresholds(row));
    EXPECT_EQ(reporter->Records().size(), reports);

    // A group that lacks the field: reported.
    const int32_t text = Add(RWFieldType::Text);
    data->SetCOMKey(text, "no such field");
    EXPECT_FALSE(data->Thresholds(text));
    ASSERT_EQ(reporter->Records().size(), reports + 1);
    EXPECT_EQ(reporter->Records().back().procedureName, "Get Thresholds");
    // The writer asks quietly and writes no sets.
    EXPECT_EQ(Xml(text).find("<eTs>"), std::string::npos);
    EXPECT_EQ(reporter->Records().size(), reports + 1);
}

// The collection's walk shares its lookups between fields and counts positions itself: after a
// removal and a move it must write each live field exactly as the field's own writer does, in
// registry order, and still find each field's sets on the server.
TEST_F(FieldXML, TheCollectionWritesEachLiveFieldAsItsOwnWriterDoes) {
    // The values include fractions and a name that needs escaping, so a difference in number
    // format or escaping between the two writers would show.
    std::vector<int32_t> rows;
    for (const auto type : {RWFieldType::Text, RWFieldType::Line, RWFieldType::Shape, RWFieldType::Text,
                            RWFieldType::Text}) {
        rows.push_back(Add(type));
    }
    data->SetLeft(rows[0], 0.37);
    data->SetTop(rows[3], 1.0 / 3);
    data->SetName(rows[4], "a \"b\" <c>");
    const auto fields = strip->Fields();
    // Removing a field from the middle and moving the last one before the first makes row order
    // differ from registry order. A walk that went by rows, or reused stale positions, would give
    // other text.
    ASSERT_EQ(fields->Remove(rows[1], true, errorInfo), RWStatus::Done);
    document->Storage()->Move(data->ID(rows[4]), data->ID(rows[0]), TreeRelation::Before, -1, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);

    const auto collection = [&] {
        CRWStringConcatenator buffer;
        fields->SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer.GetString();
    };
    std::string expected = "<eFs aID=\"" + fields->ID() + "\">";
    auto& storage = *document->Storage();
    for (auto key = storage.GetFirstChildID(data->ContainerID()); !key.empty(); key = storage.GetNextSiblingID(key)) {
        int32_t row = -1;
        data->GetIndex(key, row, errorInfo, status);
        expected += Xml(row);
    }
    EXPECT_EQ(collection(), expected + "</eFs>");

    // The strip's own text field has a set on the server; the walk finds it through the list it
    // looked up once.
    SetsOf(fieldNode->ThresholdSets()->Add(0))->SetPropertyValue(kZIndexSet, 1, 10);
    const std::string xml = collection();
    EXPECT_NE(xml.find("<eTs><eT aIx=\""), std::string::npos) << xml;
    // The first and last find are the same place, so exactly one field wrote sets.
    EXPECT_EQ(xml.find("<eTs>"), xml.rfind("<eTs>")) << xml;
}

// The walk asks the server for its fields' sets a batch at a time: each field that has sets on
// the server writes them, wherever it stands among the batches, and a field whose list is empty
// writes none.
TEST_F(FieldXML, TheCollectionWritesTheServerSetsOfEachFieldThatHasThem) {
    const auto fields = strip->Fields();
    std::vector<int32_t> rows;
    for (int32_t n = 0; n < 70; ++n) {
        int32_t row = -1;
        ASSERT_EQ(fields->AddText("Text", 0.1 * n, 0.1, 1, 0.25, row, errorInfo), RWStatus::Done);
        rows.push_back(row);
    }
    // The chosen fields are the first, the last and those next to 32 and 64, where mistakes at the
    // edge of a batch would show.
    const std::vector<int32_t> withSets = {0, 30, 31, 32, 63, 64, 69};
    for (const int32_t n : withSets) ASSERT_TRUE(data->Thresholds(rows[n])->Add(0));
    // Asking for the list creates it, so this field has one on the server with nothing in it,
    // which must not produce an "eTs" element.
    ASSERT_EQ(data->Thresholds(rows[10])->Count(), 0);  // made, and empty

    CRWStringConcatenator buffer;
    fields->SaveToXML(buffer, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const std::string xml = buffer.GetString();
    for (int32_t n = 0; n < 70; ++n) {
        const size_t start = xml.find("<eF aID=\"" + data->ID(rows[n]) + "\"");
        ASSERT_NE(start, std::string::npos) << n;
        // Cut to the field's own element, so that sets written by a neighbour are not counted for
        // it.
        const std::string element = xml.substr(start, xml.find("</eF>", start) - start);
        const bool expected = std::find(withSets.begin(), withSets.end(), n) != withSets.end();
        EXPECT_EQ(element.find("<eTs><eT aIx=") != std::string::npos, expected) << n;
    }
}

// A registry child of the collection that has no row stops the walk there: GetIndex reports it,
// and the builder holds the fields before it.
TEST_F(FieldXML, AChildWithoutARowStopsTheCollectionAfterTheFieldsBeforeIt) {
    const int32_t first = Add(RWFieldType::Text);
    const int32_t last = Add(RWFieldType::Text);
    // The stray key goes between the two fields, so the first should be written and the last never
    // reached.
    document->Storage()->Insert2("STRAY", data->ID(last), TreeRelation::Before, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const std::string expected = CollectionUpTo("STRAY", false);
    // Makes sure the expected text holds a field before the stray one; otherwise a walk that wrote
    // nothing might match it.
    ASSERT_NE(expected.find("aID=\"" + data->ID(first) + "\""), std::string::npos);
    EXPECT_EQ(CollectionFailure(expected).procedureName, "GetIndex");
}

// The walk keeps views of the registry's keys and the rows it found up front: a field's writer
// that changes the registry ends the walk right after that field, reported, the fields before it
// and that field itself in the builder. Any change counts, also one far from the collection.
TEST_F(FieldXML, AWriterThatChangesTheRegistryEndsTheCollectionAfterItsField) {
    KindLog log;
    LastingKinds kinds(log);
    const int32_t panel = Add(RWFieldType::Panel);
    Add(RWFieldType::Text);
    // Worked out before the hook is set, since the panel's own writer would otherwise change the
    // registry here already. It includes the panel, whose element is finished before the walk
    // ends, but not the text field after it.
    const std::string expected = CollectionUpTo(data->ID(panel), true);
    log.whileWriting = [&] {
        document->Storage()->Add2("ELSEWHERE", document->ID(), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    };
    const auto report = CollectionFailure(expected);
    EXPECT_EQ(report.procedureName, "SaveToXML");
    EXPECT_EQ(report.number, errors::ObjectRequired);
}

TEST_F(FieldXML, ThresholdSetsTravelThroughThePool) {
    const int32_t text = Add(RWFieldType::Text);
    // The key ties the new row to the server's field, so its list is the very one filled below and
    // not a copy.
    data->SetCOMKey(text, fieldNode->Key());
    const auto sets = fieldNode->ThresholdSets();
    // The sets are marked 10 and 20 so that they can be told apart after the trip.
    for (int32_t n = 1; n <= 2; ++n) SetsOf(sets->Add(0))->SetPropertyValue(kZIndexSet, 1, 10 * n);
    ASSERT_EQ(data->Thresholds(text), sets);

    const auto pool = QueryInterface<IThresholdSetOwner>(document->VKBDocumentDefinition()->GetTree(1))->ThresholdSets();
    // Writing a field has a side effect: each of its sets is added to the pool and referred to by
    // its position, counted from 1. With 3 sets there before, the text names 4 and 5. The count
    // must therefore be taken before Xml is called.
    const int32_t before = pool->Count();
    const std::string xml = Xml(text);
    EXPECT_EQ(pool->Count(), before + 2);
    EXPECT_NE(xml.find("<eTs><eT aIx=\"" + std::to_string(before + 1) + "\"/><eT aIx=\"" +
                       std::to_string(before + 2) + "\"/></eTs></eF>"),
              std::string::npos)
        << xml;

    const int32_t copy = Paste(xml);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_TRUE(data->ThresholdsXML(copy));
    EXPECT_EQ(data->ThresholdsXML(copy)->Count(), 2);
    // The second set carries 20, so both content and order survived.
    EXPECT_EQ(SetsOf(data->ThresholdsXML(copy)->Item(2))->PropertyValue(kZIndexSet, 1).ToLong(), 20);
    // The copy's own list is written from now on, not the server's.
    EXPECT_NE(Xml(copy).find("<eTs>"), std::string::npos);
}

TEST_F(FieldXML, OnlyTheFieldsOwnThresholdsThatNameAPoolSetAreRead) {
    const auto pool = QueryInterface<IThresholdSetOwner>(document->VKBDocumentDefinition()->GetTree(1))->ThresholdSets();
    pool->Add(0);
    const std::string count = std::to_string(pool->Count());
    const int32_t text = Add(RWFieldType::Line);
    // Only the last entry counts. The others are no number, one past the end of the pool, 0 (below
    // the first position) and no index at all, and each is skipped without failing the read.
    ASSERT_EQ(Read(text, "<eF><eC/><eS/><eTs><eT aIx=\"x\"/><eT aIx=\"" + std::to_string(pool->Count() + 1) +
                             "\"/><eT aIx=\"0\"/><eT/><eT aIx=\"" + count + "\"/></eTs></eF>"),
              RWStatus::Done);
    ASSERT_TRUE(data->ThresholdsXML(text));
    EXPECT_EQ(data->ThresholdsXML(text)->Count(), 1);

    const int32_t other = Add(RWFieldType::Line);
    // The pool holds at least one set, so the nested index 1 would be valid. It is ignored because
    // its "eTs" is not a direct child of the field's element, and the field's own list is empty.
    ASSERT_EQ(Read(other, "<eF><eC/><eS/><eTs/><eX><eTs><eT aIx=\"1\"/></eTs></eX></eF>"), RWStatus::Done);
    EXPECT_FALSE(data->ThresholdsXML(other));
    EXPECT_EQ(Xml(other).find("<eTs>"), std::string::npos);
}

}  // namespace
}  // namespace rw
