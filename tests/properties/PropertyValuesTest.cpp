#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/CRWDocument.h"
#include "properties/RWPropertyID.h"
#include "properties/modRWProperties.h"
#include "support/DocumentParts.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/simple/CRWFieldHTML.h"
#include "fields/simple/CRWFieldText.h"
#include "support/FieldKinds.h"
#include "support/LayoutObjects.h"
#include "support/ReportingRuntime.h"
#include "support/TestServerObject.h"

namespace rw {
namespace {

using test::StubValues;

// The identifier of each property id: the name of the getter that answers it.
const std::map<int32_t, std::string>& Identifiers() {
// The # operator turns the getter's name into a string, so a row with id 5 and name Foo would give
// {5, "Foo"}. The text id is dropped.
#define RW_IDENTIFIER_ROW(id, name, textId) {id, #name},
// Expands to nothing, so such an id has no entry in the map and looking it up with at() throws.
#define RW_NO_IDENTIFIER(id)
    static const std::map<int32_t, std::string> identifiers = {
        RW_PROPERTY_TABLE(RW_IDENTIFIER_ROW, RW_NO_IDENTIFIER)};
#undef RW_IDENTIFIER_ROW
#undef RW_NO_IDENTIFIER
    return identifiers;
}

class PropertyValues : public test::ReportingRuntime {
protected:
    // GoogleTest builds a new fixture for each test, so the property module is initialised before
    // every test body runs.
    PropertyValues() { modRWProperties::Initialize(); }

    size_t Reports() const { return reporter->Records().size(); }
    // Needs at least one record. The tests assert the count with ASSERT_EQ first, which ends the
    // test before an empty list could be read.
    const CErrorHandler::Record& LastReport() const { return reporter->Records().back(); }

    // Reads every id through `read`: exactly the ids `answers` admits give a value, each the
    // answer of the getter named after the property (or named in `getters`); every other id gives
    // empty without asking a getter. Nothing is reported.
    void ExpectReads(StubValues& stub, const std::function<Variant(int32_t)>& read,
                     const std::function<bool(int32_t)>& answers,
                     const std::map<int32_t, std::string>& getters = {}) {
        // Ids run from 0 to kPropertyCount - 1, so a new property joins the sweep without a change
        // here.
        for (int32_t id = 0; id < kPropertyCount; ++id) {
            SCOPED_TRACE(id);
            // Without this reset, the getter asked for the previous id could pass for the one
            // asked for this id.
            stub.lastGetter.clear();
            const Variant value = read(id);
            if (!answers(id)) {
                EXPECT_TRUE(value.IsEmpty());
                // An empty value alone could also come from a getter that was asked and failed;
                // the cleared name shows that none was asked.
                EXPECT_EQ(stub.lastGetter, "");
                continue;
            }
            const auto named = getters.find(id);
            // An entry in `getters` wins over the table. An admitted id found in neither makes
            // at() throw, which fails the test.
            EXPECT_EQ(stub.lastGetter,
                      named != getters.end() ? named->second : Identifiers().at(id));
            EXPECT_EQ(value, stub.lastValue);
        }
        // Counts from the start of the test, so ExpectReads can only be used while nothing has
        // been reported yet.
        EXPECT_EQ(Reports(), 0u);
    }
};

// With a null document and no value asked for, the answer can rest on the id and not on a
// document's state. The value argument is required by the signature and its content is dropped.
bool DocumentFlag(int32_t id) {
    Variant unused;
    return RWCanShowDocumentProp(nullptr, id, unused, false);
}

// The subsection reader is expected to answer an id as soon as one section kind from 0 to 8
// supports it, whatever the kind of the subsection being read.
bool AnySectionKind(int32_t id) {
    for (int32_t kind = 0; kind <= 8; ++kind) {
        if (RWDoesSectionSupportProperty(kind, id)) return true;
    }
    return false;
}

TEST_F(PropertyValues, TheDocumentAndSubsectionReadersAnswerTheirIdsWithTheirGetters) {
    const auto document = CRWDocument::Create();
    const auto properties = std::make_shared<test::TestDocumentProperties>();
    // The document answers through these properties, so they must be attached before the sweep.
    // Reading a document without them is a reported failure, which a later test covers.
    test::DocumentPeer::SetProperties(*document, properties);
    ExpectReads(
        properties->stub, [&](int32_t id) { return GetDocumentPropValue(document, id); },
        DocumentFlag, {{24, "DefaultGridStyleID"}});

    const auto subsection = std::make_shared<test::TestSubsection>("SS");
    ExpectReads(
        subsection->stub, [&](int32_t id) { return GetSubsectionPropValue(subsection, id); },
        AnySectionKind);
}

// The reader of each field kind, handed a stand-in of that kind.
using KindReader = std::function<Variant(const std::shared_ptr<test::TestField>&, int32_t)>;

template <class Kind>
KindReader ReaderOf(Variant (*read)(const std::shared_ptr<Kind>&, int32_t)) {
    // Gives readers with different parameter types one signature, so they fit in one map. The
    // dynamic cast yields null when the field's class is not Kind, so the reader is then handed a
    // null pointer.
    return [read](const std::shared_ptr<test::TestField>& field, int32_t id) {
        return read(std::dynamic_pointer_cast<Kind>(field), id);
    };
}

const std::map<RWFieldType, KindReader>& KindReaders() {
    static const std::map<RWFieldType, KindReader> readers = {
        {RWFieldType::GridGraph, ReaderOf(GetFieldGridGraphPropValue)},
        {RWFieldType::HTML, ReaderOf(GetFieldHTMLPropValue)},
        {RWFieldType::Image, ReaderOf(GetFieldImagePropValue)},
        {RWFieldType::Line, ReaderOf(GetFieldLinePropValue)},
        {RWFieldType::Panel, ReaderOf(GetFieldPanelPropValue)},
        {RWFieldType::PanelStack, ReaderOf(GetFieldPanelStackPropValue)},
        {RWFieldType::Selector, ReaderOf(GetFieldSelectorPropValue)},
        {RWFieldType::Shape, ReaderOf(GetFieldShapePropValue)},
        {RWFieldType::Text, ReaderOf(GetFieldTextPropValue)},
    };
    return readers;
}

// The two ids whose readers turn an object into a value of their own; tested on their own.
const std::set<int32_t> kObjectValuedIds = {49, 135};

TEST_F(PropertyValues, EachFieldKindReadsCommonIdsThroughTheFieldAndItsOwnThroughItsKind) {
    for (const auto& reader : KindReaders()) {
        const RWFieldType kind = reader.first;
        const auto& readKind = reader.second;
        // The grid/graph, HTML, image, line, panel, panel stack, shape and text fields are real classes over
        // record rows, read in their own tests.
        if (kind == RWFieldType::GridGraph || kind == RWFieldType::HTML || kind == RWFieldType::Image ||
            kind == RWFieldType::Line || kind == RWFieldType::Panel || kind == RWFieldType::PanelStack ||
            kind == RWFieldType::Shape || kind == RWFieldType::Text) {
            // With these kinds skipped, Selector is the one entry of the map that goes through the
            // sweeps below.
            continue;
        }
        const auto type = static_cast<int32_t>(kind);
        SCOPED_TRACE(type);
        const auto field = test::MakeField(kind, "F");
        // The ids the kind's own reader must answer: supported by the kind, not common to all
        // fields, and not among the two object-valued ids.
        const auto ownId = [&](int32_t id) {
            return RWDoesFieldSupportProperty(type, id) && !RWIsCommonFieldProp(id) &&
                   !kObjectValuedIds.contains(id);
        };
        // Calls the kind's reader directly. Common ids are not admitted by ownId, so here they
        // must give empty and ask no getter, even where the kind supports them.
        ExpectReads(
            field->stub,
            [&](int32_t id) {
                // The object-valued ids are answered with empty without calling the reader, which
                // agrees with ownId refusing them.
                return kObjectValuedIds.contains(id) ? Variant() : readKind(field, id);
            },
            ownId);
        // Through the common reader a common id comes from IRWField whether or not the kind
        // offers it (LightDirection is offered by none).
        ExpectReads(
            field->stub,
            [&](int32_t id) {
                // The same short cut works here only because neither object-valued id is a common
                // one; if one were, the predicate below would admit it and the sweep would miss
                // its getter.
                return kObjectValuedIds.contains(id) ? Variant() : GetFieldPropValue(field, id);
            },
            [&](int32_t id) { return RWIsCommonFieldProp(id) || ownId(id); });
    }
}

TEST_F(PropertyValues, ValuesAreBoxedAsTheGettersAnswerThem) {
    // The text field's own Double and direction text are boxed in its own tests.
    auto selector = std::make_shared<test::TestSelector>("S");
    selector->stub.Set("FontBold", true);
    selector->stub.Set("FontSize", int32_t{12});
    const Variant bold = GetFieldPropValue(selector, 34);
    EXPECT_EQ(bold.Type(), VariantType::Bool);
    // A true value converts to -1, the Automation convention in which all bits are set, and not to
    // 1.
    EXPECT_EQ(bold.ToLong(), -1);
    EXPECT_EQ(GetFieldPropValue(selector, 38), Variant(int32_t{12}));
    selector->stub.Set("Height", 1.5);
    auto subsection = std::make_shared<test::TestSubsection>("SS");
    subsection->stub.Set("Height", 3.0);
    // Id 57 is answered by both the field and the subsection reader. The different heights, 1.5
    // and 3.0, show that each value comes from the object that was passed.
    EXPECT_EQ(GetFieldPropValue(selector, 57), Variant(1.5));  // from IRWField
    EXPECT_EQ(GetSubsectionPropValue(subsection, 57), Variant(3.0));
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(PropertyValues, ObjectValuedProperties) {
    // A selector's targets (135) are read in the selector targets' tests.
    // A grid/graph's autostyle is the one object reference among the values.
    auto grid = std::make_shared<test::StubGridGraph>("G");
    grid->autoStyle = std::make_shared<test::TestServerObject>();
    const Variant style = GetFieldPropValue(grid, 49);
    ASSERT_TRUE(style.IsObject());
    // Compares object identity: the value must refer to the very object the grid holds, not to a
    // similar one.
    EXPECT_EQ(style.ToObject(), UnknownPtr(grid->autoStyle));

    // The document's default grid style is the server ID of the style object.
    const auto document = CRWDocument::Create();
    const auto properties = std::make_shared<test::TestDocumentProperties>();
    test::DocumentPeer::SetProperties(*document, properties);
    properties->stub.Set("DefaultGridStyleID", "");
    EXPECT_EQ(GetDocumentPropValue(document, 24), Variant(""));
    properties->stub.Set("DefaultGridStyleID", "5A3F");
    EXPECT_EQ(GetDocumentPropValue(document, 24), Variant("5A3F"));
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(PropertyValues, AFailingGetterGivesEmptyAndIsReportedByAllButTheCommonReader) {
    const auto document = CRWDocument::Create();
    const auto properties = std::make_shared<test::TestDocumentProperties>();
    auto subsection = std::make_shared<test::TestSubsection>("SS");
    auto text = std::make_shared<test::TestSelector>("T");
    // Each failing getter matches an id read below: GridX is 55, Height is 57 and FontSize is 38.
    // On the field, 38 goes through the selector's reader and 57 through the common path, so one
    // object shows both the reported and the quiet failure.
    properties->stub.Fail("GridX");
    subsection->stub.Fail("Height");
    text->stub.Fail("FontSize");
    text->stub.Fail("Height");
    struct Case {
        std::function<Variant()> read;
        const char* reportedBy;  // null: not reported
    };
    // The order of the first two cases matters. The first reads the document before it has
    // properties; the second attaches them inside its lambda, so its failure comes from the GridX
    // getter instead.
    const Case cases[] = {
        {[&] { return GetDocumentPropValue(document, 55); }, "GetDocumentPropValue"},  // none yet
        {[&] {
             test::DocumentPeer::SetProperties(*document, properties);
             return GetDocumentPropValue(document, 55);
         },
         "GetDocumentPropValue"},
        {[&] { return GetDocumentPropValue(nullptr, 55); }, "GetDocumentPropValue"},
        {[&] { return GetSubsectionPropValue(subsection, 57); }, "GetSubsectionPropValue"},
        {[&] { return GetFieldPropValue(text, 38); }, "GetFieldSelectorPropValue"},
        {[&] { return GetFieldPropValue(text, 57); }, nullptr},
        {[&] { return GetFieldPropValue(nullptr, 57); }, nullptr},
        {[&] { return GetFieldPropValue(nullptr, 38); }, nullptr},
        // An id a reader does not answer reads nothing, so a missing object does not matter.
        {[&] { return GetDocumentPropValue(nullptr, 34); }, nullptr},
        {[&] { return GetSubsectionPropValue(nullptr, 34); }, nullptr},
        {[&] { return GetFieldPanelPropValue(nullptr, 57); }, nullptr},
    };
    for (const Case& c : cases) {
        // Records pile up across the cases, so each case is judged by the change in the count and
        // not by the total.
        const size_t before = Reports();
        EXPECT_TRUE(c.read().IsEmpty());
        if (!c.reportedBy) {
            EXPECT_EQ(Reports(), before);
            continue;
        }
        // Must be an ASSERT: the checks after it read the last record, which would be missing or
        // belong to an earlier case if nothing new had been reported.
        ASSERT_EQ(Reports(), before + 1) << c.reportedBy;
        EXPECT_EQ(LastReport().procedureName, c.reportedBy);
        EXPECT_EQ(LastReport().className, "modRWProperties");
    }
}

TEST_F(PropertyValues, IdsOutsideTheCatalogueGiveEmpty) {
    auto text = std::make_shared<test::TestTextField>("T");
    // The two values just outside the valid range of 0 to kPropertyCount - 1.
    for (int32_t id : {-1, kPropertyCount}) {
        // The null object goes unnoticed because the id is turned down before the object is
        // needed. Had it been touched, the report count below would show it.
        EXPECT_TRUE(GetFieldTextPropValue(nullptr, id).IsEmpty());
        EXPECT_TRUE(GetSubsectionPropValue(nullptr, id).IsEmpty());
        EXPECT_EQ(Reports(), 0u);
    }
    // The common reader asks the catalogue first, which reports the id it does not hold.
    EXPECT_TRUE(GetFieldPropValue(text, kPropertyCount).IsEmpty());
    ASSERT_EQ(Reports(), 1u);
    EXPECT_EQ(LastReport().procedureName, "RWIsCommonFieldProp");
}

TEST_F(PropertyValues, AFieldWhoseClassIsNotItsKindGivesEmptyQuietly) {
    auto odd = std::make_shared<test::TestField>("X", RWFieldType::GridGraph);  // no grid/graph class
    // The type says GridGraph but the class is a plain TestField, so a reader that trusted the
    // type alone would use the object as something it is not.
    EXPECT_TRUE(GetFieldPropValue(odd, PropNumber(RWPropertyID::GridAutoStyle)).IsEmpty());
    EXPECT_EQ(Reports(), 0u);
}

// ---- Selection queries ----

TEST_F(PropertyValues, ValuesOfSelectedFieldsDifferByValueAndTextExactly) {
    const auto object = std::make_shared<test::TestServerObject>();
    struct Case {
        Variant a, b;
        bool differ;
    };
    // Numbers compare by value across types, so 10 equals 10.0 and true equals -1. Text is
    // case-sensitive and never matches a number here, so "10" differs from 10. Empty equals both
    // "" and 0, and Null is not counted as different from 1. Objects compare by identity, and an
    // object differs from empty.
    const Case cases[] = {
        {int32_t{10}, int32_t{12}, true},
        {int32_t{10}, int32_t{10}, false},
        {int32_t{10}, 10.0, false},
        {true, int32_t{-1}, false},
        {false, int32_t{0}, false},
        {"Arial", "Arial", false},
        {"Arial", "arial", true},
        {"10", int32_t{10}, true},
        {"", Variant(), false},
        {int32_t{0}, Variant(), false},
        {Variant::Null(), int32_t{1}, false},
        {UnknownPtr(object), UnknownPtr(object), false},
        {UnknownPtr(object), UnknownPtr(std::make_shared<test::TestServerObject>()), true},
        {UnknownPtr(object), Variant(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectionValuesDiffer(c.a, c.b), c.differ) << c.a.ToString() << " / "
                                                             << c.b.ToString();
        // Swapping the operands must not change the answer, so the outcome cannot hang on which
        // field was selected first.
        EXPECT_EQ(SelectionValuesDiffer(c.b, c.a), c.differ);
    }
}

// Fonted and Line append to the selection in call order, and the queries meet the fields in that
// order. The returned pointer shares the field with the selection, so a test can still change its
// stub afterwards.
class SelectedFields : public PropertyValues {
protected:
    // A field with a font, as the stand-in of a selector.
    std::shared_ptr<test::TestSelector> Fonted(int32_t fontSize) {
        // The running count gives each field of a test its own name, such as S1 and then L2.
        auto field = std::make_shared<test::TestSelector>("S" + std::to_string(++count_));
        field->stub.Set("FontSize", fontSize);
        field->stub.Set("FontBold", true);
        selection->fields.push_back(field);
        return field;
    }
    std::shared_ptr<test::TestLineField> Line() {
        auto field = std::make_shared<test::TestLineField>("L" + std::to_string(++count_));
        // Fonted sets no Left, so a selection holding both kinds has differing values for this
        // common property.
        field->stub.Set("Left", 2.0);
        selection->fields.push_back(field);
        return field;
    }
    // The result says whether the property applies to all selected fields; the value is a separate
    // output and is touched only when wantValue is true.
    bool Intersection(int32_t id, Variant& value, bool wantValue = true) {
        return RWCanShowFieldsPropIntersection(selection, id, value, wantValue);
    }
    // The result is true as soon as one selected field supports the property.
    bool Union(int32_t id, Variant& value, bool wantValue = true) {
        return RWCanShowFieldsPropUnion(selection, id, value, wantValue);
    }

    std::shared_ptr<test::TestSelectedFields> selection =
        std::make_shared<test::TestSelectedFields>();

private:
    int count_ = 0;
};

// The font ids apply to the selector but not to the line, the line weight is the line's own, and
// Left is common to both.
constexpr int32_t kFontBold = 34, kFontSize = 38, kLineWeight = 77, kLeft = 70;

TEST_F(SelectedFields, NothingSelected) {
    // A marker no property would return. It tells a value the query left alone from one it set to
    // empty.
    Variant value("caller's");
    // Over no fields the intersection holds, since no field lacks the property, and the value is
    // emptied. The union finds no supporting field, so it is false and leaves the value as it was.
    EXPECT_TRUE(Intersection(kFontSize, value));
    EXPECT_TRUE(value.IsEmpty());
    value = "caller's";
    EXPECT_FALSE(Union(kFontSize, value));
    EXPECT_EQ(value, Variant("caller's"));
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(SelectedFields, DifferentValuesGiveEmptyAndEqualOnesTheValue) {
    Fonted(10);
    auto second = Fonted(12);
    Variant value("caller's");
    EXPECT_TRUE(Intersection(kFontSize, value));
    // True with an empty value means that the property applies but the fields disagree, here 10
    // against 12.
    EXPECT_TRUE(value.IsEmpty());
    value = "caller's";
    EXPECT_TRUE(Union(kFontSize, value));
    EXPECT_TRUE(value.IsEmpty());

    second->stub.Set("FontSize", int32_t{10});
    EXPECT_TRUE(Intersection(kFontSize, value));
    EXPECT_EQ(value, Variant(int32_t{10}));
    // Clears the 10 left by the intersection, so the union has to deliver it itself.
    value = Variant();
    EXPECT_TRUE(Union(kFontSize, value));
    EXPECT_EQ(value, Variant(int32_t{10}));
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(SelectedFields, APropertyOfOneKindAppliesToTheUnionOnly) {
    Fonted(10);
    Line();
    Variant value("caller's");
    // The line does not support FontBold, so the intersection fails and the value read from the
    // selector must not leak out to the caller.
    EXPECT_FALSE(Intersection(kFontBold, value));
    EXPECT_EQ(value, Variant("caller's"));
    EXPECT_TRUE(Union(kFontBold, value));
    EXPECT_EQ(value, Variant(true));  // the selector's, the line has none
    EXPECT_TRUE(Union(kLineWeight, value, false));
    EXPECT_EQ(value, Variant(true));  // no value asked for
    // A common property of both: the fields' own values decide.
    EXPECT_TRUE(Intersection(kLeft, value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(SelectedFields, ValuesAreReadOnlyWhenAskedFor) {
    auto field = Fonted(10);
    Variant value("caller's");
    // Drops whatever was asked earlier, so the last check sees only getters asked by the two
    // queries.
    field->stub.lastGetter.clear();
    EXPECT_TRUE(Intersection(kFontSize, value, false));
    EXPECT_TRUE(Union(kFontSize, value, false));
    EXPECT_EQ(value, Variant("caller's"));
    EXPECT_EQ(field->stub.lastGetter, "");
}

TEST_F(SelectedFields, AnEmptyFirstValueIsTakenFromTheNextField) {
    // The selection keeps the field alive after this temporary pointer is gone. Its failing getter
    // reads as empty.
    Fonted(10)->stub.Fail("FontSize");
    Fonted(12);
    Variant value;
    EXPECT_TRUE(Intersection(kFontSize, value));
    // An empty first value counts as not yet known and not as a differing one, so the second
    // field's 12 becomes the result.
    EXPECT_EQ(value, Variant(int32_t{12}));
    EXPECT_EQ(Reports(), 1u);  // the failing getter, by the selector reader
}

TEST_F(SelectedFields, TheSameAutostyleObjectIsOneValue) {
    auto first = std::make_shared<test::StubGridGraph>("G1");
    auto second = std::make_shared<test::StubGridGraph>("G2");
    first->autoStyle = second->autoStyle = std::make_shared<test::TestServerObject>();
    selection->fields = {first, second};
    Variant value;
    EXPECT_TRUE(Intersection(49, value));
    EXPECT_EQ(value.ToObject(), UnknownPtr(first->autoStyle));
    // A new object of the same class is still a different value, so the union holds but its value
    // becomes empty.
    second->autoStyle = std::make_shared<test::TestServerObject>();
    EXPECT_TRUE(Union(49, value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(SelectedFields, ASelectionThatCannotBeWalkedAnswersFalse) {
    Fonted(10);
    selection->iteratorFails = true;
    Variant value("caller's");
    // Unlike an empty selection, where the intersection is true, a selection whose iterator fails
    // makes both queries false and leaves the value alone.
    EXPECT_FALSE(Intersection(kFontSize, value));
    EXPECT_FALSE(Union(kFontSize, value));
    EXPECT_EQ(value, Variant("caller's"));
    EXPECT_EQ(Reports(), 0u);  // the selection reports its own failure
}

// A field that cannot say what it supports.
class BrokenField : public test::TestField {
public:
    using TestField::TestField;
    // Throws while the query is still asking about support, before any value of this field is
    // read.
    bool Supports(int32_t) override { throw RWError(1003, "gone"); }
};

TEST_F(SelectedFields, AFailureKeepsWhatWasSettled) {
    Fonted(10);
    // Must come after the working field: the union keeps an answer only if a supporting field was
    // met before the failure.
    selection->fields.push_back(std::make_shared<BrokenField>("B"));
    Variant value("caller's");
    // An intersection needs the answer of every field, so the failure makes it false, and the 10
    // already read from the first field is not handed out.
    EXPECT_FALSE(Intersection(kFontSize, value));
    EXPECT_EQ(value, Variant("caller's"));
    EXPECT_TRUE(Union(kFontSize, value));  // a supporting field was met before
    EXPECT_EQ(value, Variant(int32_t{10}));
    EXPECT_FALSE(RWCanShowFieldsPropUnion(nullptr, kFontSize, value, true));
    // One record for each of the three calls, in call order. The ASSERT guards the indexing below.
    ASSERT_EQ(Reports(), 3u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "RWCanShowFieldsPropIntersection");
    EXPECT_EQ(reporter->Records()[1].procedureName, "RWCanShowFieldsPropUnion");
    EXPECT_EQ(reporter->Records()[2].number, errors::ObjectRequired);
}

// ---- Subsections ----

TEST_F(PropertyValues, WidthOfASubsectionFollowsHowItsSectionRenders) {
    constexpr int32_t kWidth = 214, kMaxWidth = 85, kHeight = 57;
    auto detail = std::make_shared<test::TestSubsection>("D", RWSectionType::Detail);
    detail->stub.Set("Width", 4.5);
    Variant value("caller's");
    EXPECT_FALSE(RWCanShowSubsectionProp(detail, kWidth, value, true));
    EXPECT_EQ(value, Variant("caller's"));
    // The same subsection and id now succeed, so the section's rendering alone decides whether
    // Width is shown.
    detail->section->renderHorizontally = true;
    EXPECT_TRUE(RWCanShowSubsectionProp(detail, kWidth, value, true));
    EXPECT_EQ(value, Variant(4.5));

    // The page header takes no width at all; the report header's cell admits MaxWidth, but a
    // report section never renders horizontally.
    auto pageHeader = std::make_shared<test::TestSubsection>("P", RWSectionType::PageHeader);
    pageHeader->section->renderHorizontally = true;
    EXPECT_FALSE(RWCanShowSubsectionProp(pageHeader, kWidth, value, false));
    auto reportHeader = std::make_shared<test::TestSubsection>("R", RWSectionType::ReportHeader);
    // Support by the section kind is necessary but not sufficient: MaxWidth passes this check and
    // is still refused for the subsection itself, while Height is shown without horizontal
    // rendering.
    EXPECT_TRUE(RWDoesSectionSupportProperty(8, kMaxWidth));
    EXPECT_FALSE(RWCanShowSubsectionProp(reportHeader, kMaxWidth, value, false));
    EXPECT_TRUE(RWCanShowSubsectionProp(reportHeader, kHeight, value, false));
    EXPECT_EQ(value, Variant(4.5));  // no value asked for
    EXPECT_EQ(Reports(), 0u);

    // An id past the end of the range and a missing subsection both answer false, leave the
    // earlier 4.5 in place and are reported, unlike the plain refusals above, which left no
    // record.
    EXPECT_FALSE(RWCanShowSubsectionProp(detail, kPropertyCount, value, true));
    EXPECT_FALSE(RWCanShowSubsectionProp(nullptr, kHeight, value, true));
    EXPECT_EQ(value, Variant(4.5));
    ASSERT_EQ(Reports(), 2u);
    EXPECT_EQ(LastReport().procedureName, "RWCanShowSubsectionProp");
}

}  // namespace
}  // namespace rw
