#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/server/CControlList.h"
#include "platform/server/CFieldNodeList.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CPropertySets.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/StoreLoadFailure.h"

// A typed value of the store (a field's, a control's, a property's and a property's default), and
// every number and Boolean the store keeps in an attribute of its own, reads back as exactly what
// was written, and a text the writer would never write for it is refused on open rather than read
// as another value that the next save would write.
namespace rw::server {
namespace {

using test::LoadFailure;
using test::With;

// A set no schema names: its values are kept as given, none taken for a default.
constexpr const char* kSetId = "0123456789ABCDEF0123456789ABCDEF";
constexpr int32_t kNumber = 7;

// The same type and value; a double to its bits, so that -0 is not 0 and a NaN keeps its sign.
bool SameValue(const Variant& left, const Variant& right) {
    if (left.Type() != right.Type()) return false;
    if (left.Type() != VariantType::R8) return left == right;
    return std::bit_cast<uint64_t>(left.ToDouble()) == std::bit_cast<uint64_t>(right.ToDouble());
}

// A server whose one definition holds `value` in each place the store writes a typed value.
struct ValuesEverywhere {
    explicit ValuesEverywhere(const Variant& value) {
        field = banded.detail.Field(kControlText, "", "Valued");
        groupKey = banded.detail.FieldGroup().Key();
        field->SetValue(value);
        auto format = banded.detail.Format(*field);
        SetNumberedProperty(*format, kSetId, kNumber, value);
        // A property no schema names, whose default is its own and so written beside it.
        format->Sets()->WithId(kSetId)->Append("Extra", 0, value);
        auto control = std::make_shared<CControl>();
        control->key = "C1";
        control->value = value;
        templateNode = banded.detail.Child(kNodeTemplate, 0).Node();
        templateNode->Controls()->Insert(0, control);
    }

    // The four values as `server` holds them: the field's, the control's, the property's and the
    // default's.
    std::vector<Variant> Read(const CServer& server) const {
        auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(server.Objects()->Find(banded.definition->ID()));
        const auto loaded = definition->Node(groupKey)->FieldList()->Find(field->Key());
        const auto set = loaded->OwnFormat()->Sets()->WithId(kSetId);
        const auto& control = *definition->Node(templateNode->NodeKey())->Controls()->Items().Items().front();
        return {loaded->Value(), control.value, set->StoredAt(set->PositionOfNumber(kNumber)),
                set->DefaultAt(set->PositionOf("Extra"))};
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Values");
    std::shared_ptr<CFieldNode> field;
    std::string groupKey;
    std::shared_ptr<CDefinitionNode> templateNode;
};

// Each type's extremes and the doubles whose text takes each of the writer's forms (fixed,
// exponent, the shortest digits that read back, the values no digits write).
TEST(ServerStoreValues, EveryValueTheWriterWritesReadsBackExactly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        Variant value;
        const char* type;
        const char* text;  // null for Null, which has none
    } cases[] = {
        {Variant(true), "BOOL", "True"},
        {Variant(false), "BOOL", "False"},
        {Variant(int16_t{INT16_MIN}), "I2", "-32768"},
        {Variant(int16_t{INT16_MAX}), "I2", "32767"},
        {Variant(int16_t{0}), "I2", "0"},
        {Variant(int32_t{INT32_MIN}), "I4", "-2147483648"},
        {Variant(int32_t{INT32_MAX}), "I4", "2147483647"},
        {Variant(int32_t{-1}), "I4", "-1"},
        {Variant(0.0), "R8", "0"},
        {Variant(-0.0), "R8", "-0"},
        {Variant(DBL_TRUE_MIN), "R8", "5e-324"},
        {Variant(-DBL_TRUE_MIN), "R8", "-5e-324"},
        {Variant(DBL_MIN - DBL_TRUE_MIN), "R8", "2.225073858507201e-308"},
        {Variant(DBL_MIN), "R8", "2.2250738585072014e-308"},
        {Variant(DBL_MAX), "R8", "1.7976931348623157e+308"},
        {Variant(-DBL_MAX), "R8", "-1.7976931348623157e+308"},
        {Variant(0.1), "R8", "0.1"},
        {Variant(0.1 + 0.2), "R8", "0.30000000000000004"},
        {Variant(1e-300), "R8", "1e-300"},
        {Variant(1e21), "R8", "1e+21"},
        {Variant(1e5), "R8", "1e+05"},
        {Variant(123456.0), "R8", "123456"},
        {Variant(9007199254740993.0), "R8", "9007199254740992"},
        {Variant(infinity), "R8", "inf"},
        {Variant(-infinity), "R8", "-inf"},
        {Variant(nan), "R8", "nan"},
        {Variant(-nan), "R8", "-nan"},
        {Variant(std::string()), "BSTR", ""},
        {Variant("-0"), "BSTR", "-0"},
        {Variant("True"), "BSTR", "True"},
        {Variant::Null(), "NULL", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + (c.text ? c.text : "(no text)"));
        const ValuesEverywhere values(c.value);
        const std::string text = CServerStore::SaveToText(*values.builder.Server());
        const std::string written =
            std::string("valueType=\"") + c.type + "\"" + (c.text ? std::string(" value=\"") + c.text + "\"" : " />");
        EXPECT_NE(text.find(written), std::string::npos) << written;

        const auto loaded = CServerStore::LoadFromText(text);
        for (const Variant& read : values.Read(*loaded)) EXPECT_TRUE(SameValue(read, c.value)) << read.ToString();
        EXPECT_EQ(CServerStore::SaveToText(*loaded), text);
    }
}

// A server file with `typed` (the attributes of one value) in one place a typed value is read.
struct Place {
    const char* what;
    const char* attribute;  // the value's attribute there
    std::string element;    // as the refusal names it
    std::string (*file)(const std::string& typed);
};

// A definition `D` with `sets`, whose one node, a field group, holds `content` and a template node
// that holds `controls`.
std::string FileAround(const std::string& sets, const std::string& content, const std::string& controls = "") {
    return R"(<server><object id="D" type="55">)" + sets + R"(<definition><tree type="1"><node key="A" type="4">)" +
           content + R"(<node key="B" type="3">)" + controls + "</node></node></tree></definition></object></server>";
}

// The value's attributes in a property <p> of the definition's set.
std::string InSet(const std::string& p) { return std::string("<set id=\"") + kSetId + "\">" + p + "</set>"; }

const Place kPlaces[] = {
    {"a field", "value", R"(<field key="A1">)",
     [](const std::string& typed) {
         return FileAround("", R"(<fields><field key="A1" controlType="1" )" + typed + "/></fields>");
     }},
    {"a control", "value", R"(<control key="C1">)",
     [](const std::string& typed) {
         return FileAround("", "", R"(<controls><control key="C1" kind="1" )" + typed + "/></controls>");
     }},
    {"a property", "value", R"(<p number="7">)",
     [](const std::string& typed) { return FileAround(InSet(R"(<p number="7" )" + typed + "/>"), ""); }},
    {"a property's default", "default", R"(<p name="Extra">)",
     [](const std::string& typed) { return FileAround(InSet(R"(<p name="Extra" )" + typed + "/>"), ""); }},
};

TEST(ServerStoreValues, ATextTheWriterNeverWritesForItsTypeIsRefusedNamingTheElementAndTheText) {
    const struct {
        const char* type;  // null: no type attribute
        const char* text;  // null: no value attribute
    } cases[] = {
        {"I2", "70000"},     {"I2", "-32769"},  {"I2", "32768"},      {"I2", "007"},       {"I2", "-0"},
        {"I2", "+5"},        {"I2", " 5"},      {"I2", "5 "},         {"I2", "1e3"},       {"I2", ""},
        {"I4", "abc"},       {"I4", "99999999999"}, {"I4", "2147483648"}, {"I4", "-2147483649"}, {"I4", "12abc"},
        {"I4", "0x10"},      {"I4", "1.0"},     {"I4", "&#x661;"},
        {"R8", "abc"},       {"R8", "0x10"},    {"R8", "1e999"},      {"R8", "-1e999"},    {"R8", "1e-400"},
        {"R8", "1E+21"},     {"R8", "1e21"},    {"R8", "100000"},     {"R8", "1e5"},       {"R8", "+1"},
        {"R8", ".5"},        {"R8", "0.50"},    {"R8", "1."},         {"R8", "00.5"},      {"R8", "0.1000000000000000055511151231257827"},
        {"R8", "infinity"},  {"R8", "Inf"},     {"R8", "NaN"},        {"R8", "nan(1)"},    {"R8", ""},
        {"BOOL", "1"},       {"BOOL", "maybe"}, {"BOOL", "true"},     {"BOOL", "TRUE"},    {"BOOL", "False "},
        {"BOOL", "-1"},      {"BOOL", ""},
    };
    for (const Place& place : kPlaces) {
        const std::string typeName = std::string(place.attribute) + "Type";
        for (const auto& c : cases) {
            const std::string typed = typeName + "=\"" + c.type + "\" " + place.attribute + "=\"" + c.text + "\"";
            SCOPED_TRACE(std::string(place.what) + ": " + typed);
            EXPECT_EQ(LoadFailure(place.file(typed)).rfind("The " + place.element + " element holds " + place.attribute +
                                                               "=\"",
                                                           0),
                      0u);
        }
        // What the writer never writes beside a value, nor without one.
        const std::string given = std::string(place.attribute) + "=\"";
        const struct {
            std::string typed;
            std::string says;
        } odd[] = {
            {typeName + "=\"NULL\" " + place.attribute + "=\"\"", "holds " + given + "\" of type NULL, which has no text"},
            {given + "7\"", "holds " + given + "7\" without a " + typeName + " to say its type"},
            {typeName + "=\"I4\"", "has a " + typeName + " of I4 but no " + place.attribute},
            {typeName + "=\"BSTR\"", "has a " + typeName + " of BSTR but no " + place.attribute},
            {typeName + "=\"\" " + given + "\"", "has a value of the unknown type ''"},
            {typeName + "=\"i4\" " + given + "7\"", "has a value of the unknown type 'i4'"},
        };
        for (const auto& c : odd) {
            EXPECT_EQ(LoadFailure(place.file(c.typed)), "The " + place.element + " element " + c.says) << place.what;
        }
        // And what it does write, in the same place, loads.
        EXPECT_EQ(LoadFailure(place.file(typeName + "=\"I2\" " + given + "-32768\"")), "") << place.what;
        EXPECT_EQ(LoadFailure(place.file(typeName + "=\"NULL\"")), "") << place.what;
    }
}

// The message names the element and the text as the file holds them, and what the writer writes
// instead; an open of the file says it is damaged.
TEST(ServerStoreValues, ARefusalSaysWhatTheServerWrites) {
    EXPECT_EQ(LoadFailure(kPlaces[2].file(R"(valueType="I2" value="70000")")),
              R"(The <p number="7"> element holds value="70000" of type I2, which is not how the server writes one: )"
              "a whole number from -32768 to 32767 in decimal digits, without a + or a leading zero");
    EXPECT_EQ(LoadFailure(kPlaces[0].file(R"(valueType="BOOL" value="1")")),
              R"(The <field key="A1"> element holds value="1" of type BOOL, which is not how the server writes one: )"
              "True or False");
    EXPECT_NE(LoadFailure(kPlaces[1].file(R"(valueType="R8" value="1e999")")).find("such as 0.1, -0, 1e+21"),
              std::string::npos);
}

// A definition whose one tree's root, a section, holds `content`.
std::string InSection(const std::string& content) {
    return R"(<server><object id="D" type="55"><definition><tree type="1"><node key="A" type="1">)" + content +
           "</node></tree></definition></object></server>";
}

// `element` as a refusal names it, with `text` where it shows the attribute's own.
std::string Shown(const std::string& element, const std::string& text) {
    const auto at = element.find('@');
    return at == std::string::npos ? element : With(element, "@", text);
}

enum class Kind { Integer, Counter, Boolean };

// An attribute the store reads as a number or a Boolean, in a file that has "@" where it goes.
struct AttributePlace {
    const char* attribute;
    Kind kind;
    std::string element;  // as the refusal names it, "@" standing for the attribute's text
    std::string file;
};

const std::string kBare = FileAround("", "");

const AttributePlace kAttributePlaces[] = {
    {"lastObject", Kind::Counter, "<server>", "<server @/>"},
    {"number", Kind::Integer, R"(<set number="@">)", "<server><project><set @/></project></server>"},
    {"type", Kind::Integer, R"(<object id="R">)", R"(<server><object id="R" @/></server>)"},
    {"subtype", Kind::Integer, R"(<object id="R">)", R"(<server><object id="R" type="3" @/></server>)"},
    {"flags", Kind::Integer, R"(<object id="R">)", R"(<server><object id="R" type="3" @/></server>)"},
    {"extendedFlags", Kind::Integer, R"(<object id="R">)", R"(<server><object id="R" type="3" @/></server>)"},
    {"viewMode", Kind::Integer, R"(<object id="R">)", R"(<server><object id="R" type="3" @/></server>)"},
    {"summary", Kind::Boolean, "<derived>", R"(<server><object id="M" type="4"><derived formula="x" @/></object></server>)"},
    {"origin", Kind::Integer, "<template>", R"(<server><object id="T" type="2"><template @/></object></server>)"},
    {"displayMode", Kind::Integer, "<template>", R"(<server><object id="T" type="2"><template @/></object></server>)"},
    {"populateMode", Kind::Integer, "<template>", R"(<server><object id="T" type="2"><template @/></object></server>)"},
    {"dataSourceType", Kind::Integer, "<template>",
     R"(<server><object id="R" type="3"/><object id="T" type="2"><template dataSource="R" @/></object></server>)"},
    {"base", Kind::Integer, R"(<form ref="F">)",
     R"(<server><object id="F" type="21"/><object id="A" type="12"><forms><form ref="F" @/></forms></object></server>)"},
    {"lastKey", Kind::Counter, "<definition>", With(kBare, "<definition>", "<definition @>")},
    {"thresholdsHidden", Kind::Boolean, "<definition>", With(kBare, "<definition>", "<definition @>")},
    {"default", Kind::Integer, "<datasets>", With(kBare, "<definition>", R"(<definition><datasets @><dataset ref="R"/></datasets>)")},
    {"kind", Kind::Integer, R"(<defaultFormat id="F" kind="@">)", With(kBare, "<definition>", R"(<definition><defaultFormat id="F" @/>)")},
    {"type", Kind::Integer, R"(<tree type="@">)", With(kBare, R"(<tree type="1">)", "<tree @>")},
    {"type", Kind::Integer, R"(<node key="B">)", With(kBare, R"(<node key="B" type="3">)", R"(<node key="B" @>)")},
    {"subtype", Kind::Integer, R"(<node key="B">)", With(kBare, R"(<node key="B" type="3">)", R"(<node key="B" type="3" @>)")},
    {"pageByStyle", Kind::Integer, R"(<node key="B">)", With(kBare, R"(<node key="B" type="3">)", R"(<node key="B" type="3" @>)")},
    {"index", Kind::Integer, R"(<format id="F" index="@">)", FileAround("", R"(<format id="F" @/>)")},
    {"unitType", Kind::Integer, R"(<unit ref="R">)", InSection(R"(<units><unit ref="R" @/></units>)")},
    {"sortType", Kind::Integer, "<entry>", InSection("<sorts><entry @/></sorts>")},
    {"ascending", Kind::Boolean, "<entry>", InSection("<sorts><entry @/></sorts>")},
    {"criterion", Kind::Integer, "<entry>", InSection("<sorts><entry @/></sorts>")},
    {"parentPosition", Kind::Integer, "<entry>", InSection("<sorts><entry @/></sorts>")},
    {"attributeType", Kind::Integer, "<entry>", InSection(R"(<sorts><entry attribute="R" @/></sorts>)")},
    {"kind", Kind::Integer, R"(<control key="C1">)", FileAround("", "", R"(<controls><control key="C1" @/></controls>)")},
    {"index", Kind::Integer, R"(<control key="C1">)", FileAround("", "", R"(<controls><control key="C1" @/></controls>)")},
    {"elementMode", Kind::Integer, R"(<control key="C1">)", FileAround("", "", R"(<controls><control key="C1" @/></controls>)")},
    {"showAll", Kind::Boolean, R"(<control key="C1">)", FileAround("", "", R"(<controls><control key="C1" @/></controls>)")},
    {"controlType", Kind::Integer, R"(<field key="A1">)", FileAround("", R"(<fields><field key="A1" @/></fields>)")},
    {"number", Kind::Integer, R"(<p number="@">)", FileAround(InSet(R"(<p @ valueType="I4" value="1"/>)"), "")},
};

TEST(ServerStoreValues, ANumberOrBooleanAttributeTheWriterNeverWritesIsRefusedNamingTheElementAndTheText) {
    const struct {
        Kind kind;
        const char* form;
        std::vector<const char*> texts;
        std::vector<const char*> written;  // what the writer writes, which no place refuses for its form
    } kinds[] = {
        {Kind::Integer, "a whole number from -2147483648 to 2147483647 in decimal digits, without a + or a leading zero",
         {"4294967323", "99999999999", "2147483648", "-2147483649", "27abc", "0x1B", " 27", "27 ", "+27", "027", "00",
          "-0", "27.9", "1e3", "", "x"},
         {"0", "27", "-2147483648", "2147483647"}},
        {Kind::Counter, "a whole number from 0 to 18446744073709551614 in decimal digits, without a + or a leading zero",
         {"027", "00", "+27", "-1", "-0", " 27", "27abc", "0x1B", "27.9", "18446744073709551616",
          "2500000000000000000000000000000019", ""},
         {"0", "27", "18446744073709551614"}},
        {Kind::Boolean, "True or False", {"true", "TRUE", "1", "0", "-1", "yes", "false", "", "True ", " False"},
         {"True", "False"}},
    };
    for (const AttributePlace& place : kAttributePlaces) {
        for (const auto& kind : kinds) {
            if (kind.kind != place.kind) continue;
            for (const std::string text : kind.texts) {
                SCOPED_TRACE(place.element + " " + place.attribute + "=\"" + text + "\"");
                const std::string given = std::string(place.attribute) + "=\"" + text + "\"";
                EXPECT_EQ(LoadFailure(With(place.file, "@", given)),
                          "The " + Shown(place.element, text) + " element holds " + given +
                              ", which is not how the server writes one: " + kind.form);
            }
            for (const std::string text : kind.written) {
                const std::string given = std::string(place.attribute) + "=\"" + text + "\"";
                EXPECT_EQ(LoadFailure(With(place.file, "@", given)).find("not how the server writes"), std::string::npos)
                    << place.element << " " << given;
            }
        }
    }
}

// A file with an attribute given twice is no well-formed XML, though the parser keeps both; a
// lookup by name would read the first and the next save drop the second.
TEST(ServerStoreValues, AnAttributeGivenTwiceIsRefusedNamingBoth) {
    // A repeat is found among any number of names, early or late, before any attribute the server
    // does not keep is named.
    std::string many;
    for (int i = 0; i < 20; ++i) many += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    const auto fields = [](const std::string& attributes) { return FileAround("", "<fields>" + attributes + "</fields>"); };
    const auto objects = [](const std::string& elements) { return "<server>" + elements + "</server>"; };
    const std::string field = "<field key=\"A1\"" + many, object = "<object id=\"R\" type=\"3\"" + many;
    // Twenty names without a repeat pass the check, to be refused as attributes the server does
    // not keep.
    const std::string unkept = R"(a0="0", which the server does not keep there: a save would drop it)";
    EXPECT_EQ(LoadFailure(fields(field + "/><field key=\"A2\"" + many + "/>")), R"(The <field key="A1"> element holds )" + unkept);
    EXPECT_EQ(LoadFailure(objects(object + "/><object id=\"S\" type=\"3\"" + many + "/>")),
              R"(The <object id="R"> element holds )" + unkept);
    const struct {
        std::string file;
        const char* says;
    } cases[] = {
        {"<server lastObject=\"1\" lastObject=\"2\"/>", R"(The <server> element holds lastObject="1" and lastObject="2")"},
        {R"(<server><project><set number="56"><p name="A" name="B"/></set></project></server>)",
         R"(The <p name="A"> element in <set number="56"> in <project> holds name="A" and name="B")"},
        {R"(<server><object id="R" type="3" type="12"/></server>)", R"(The <object id="R"> element holds type="3" and type="12")"},
        {FileAround(InSet(R"(<p number="7" valueType="I4" value="1" value="2"/>)"), ""),
         R"(The <p number="7"> element in <set id="0123456789ABCDEF0123456789ABCDEF"> in <object id="D"> holds value="1" and value="2")"},
        {With(kBare, R"(<node key="B" type="3">)", R"(<node key="B" key="C" type="3">)"),
         R"(The <node key="B"> element holds key="B" and key="C")"},
        {FileAround("", R"(<fields><field key="A1" controlType="1" name="a" name="b"/></fields>)"),
         R"(The <field key="A1" name="a"> element holds name="a" and name="b")"},
        {FileAround("", R"(<fields><field key="A1" other="1" other="2"/></fields>)"),
         R"(The <field key="A1"> element holds other="1" and other="2")"},
        {fields(field + " a17=\"again\"/>"), R"(The <field key="A1"> element holds a17="17" and a17="again")"},
        {fields(field + " a3=\"again\"/>"), R"(The <field key="A1"> element holds a3="3" and a3="again")"},
        {fields(field + " a15=\"again\"/>"), R"(The <field key="A1"> element holds a15="15" and a15="again")"},
        {objects(object + " a3=\"again\"/>"), R"(The <object id="R"> element holds a3="3" and a3="again")"},
        {objects(object + " type=\"12\"/>"), R"(The <object id="R"> element holds type="3" and type="12")"},
        {objects(object + " a18=\"again\"/>"), R"(The <object id="R"> element holds a18="18" and a18="again")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadFailure(c.file), std::string(c.says) + ": the server writes an attribute once") << c.file;
    }
}

// The extremes of each kind, and both Booleans, come back as they were written.
TEST(ServerStoreValues, NumbersAndBooleansTheWriterWritesReadBackExactly) {
    CServerBuilder builder;
    auto banded = builder.AddBandedDefinition("Extremes");
    auto report = builder.AddReport("Sales");
    report->SetFlags(INT32_MIN);
    report->SetExtendedFlags(INT32_MAX);
    report->SetSubtype(-1);
    report->SetViewMode(0);
    for (const bool ascending : {true, false}) {
        auto entry = banded.content.Node()->SortList()->Append(INT32_MIN);
        entry->SetDirection(ascending);
        entry->SetCriterionNumber(INT32_MAX);
        entry->SetParentPosition(-1);
    }
    banded.definition->SetThresholdsHidden(true);
    banded.definition->SetLastKeyNumber(std::numeric_limits<uint64_t>::max() - 1);
    builder.Server()->SetLastObjectNumber(std::numeric_limits<uint64_t>::max() - 1);

    const std::string text = CServerStore::SaveToText(*builder.Server());
    for (const char* written : {R"(flags="-2147483648")", R"(extendedFlags="2147483647")", R"(viewMode="0")",
                                R"(ascending="True")", R"(ascending="False")", R"(thresholdsHidden="True")",
                                R"(lastKey="18446744073709551614")", R"(lastObject="18446744073709551614")"}) {
        EXPECT_NE(text.find(written), std::string::npos) << written;
    }
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::LoadFromText(text)), text);
}

}  // namespace
}  // namespace rw::server
