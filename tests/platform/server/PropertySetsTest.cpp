#include <gtest/gtest.h>

#include <string>

#include "platform/server/CFormatFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"

namespace rw::server {
namespace {

constexpr const char* kFontSet = "C32AEBC344CD11D5920000C04F37DCF8";

using test::FailureOf;

class PropertySets : public ::testing::Test {
protected:
    CServerBuilder builder;
    std::shared_ptr<CFormatObject> format = builder.Server()->Formats()->NewFormat();
    std::shared_ptr<IPropertySets> sets = format->PropertySets();
    std::shared_ptr<IPropertyDefaults> numbered = QueryInterface<IPropertyDefaults>(sets);
};

// Sets are made when first asked for; a copy of an object nobody asked makes none either, and
// every way of asking answers the one block.
TEST_F(PropertySets, AreMadeOnceWhenFirstAskedForAndCopiedOnlyWhenMade) {
    auto fresh = builder.Server()->Formats()->NewFormat();
    EXPECT_EQ(fresh->ExistingSets(), nullptr);
    const auto blank = builder.Server()->Formats()->CloneFormat(fresh);
    EXPECT_EQ(blank->ExistingSets(), nullptr);
    EXPECT_TRUE(blank->Sets()->Sets().empty());

    const CPropertySets* made = format->Sets().get();
    EXPECT_EQ(format->ExistingSets(), made);
    EXPECT_EQ(format->PropertySets(), sets);
    numbered->SetPropertyValue(kFontSet, 2, Variant(true));
    const auto copy = builder.Server()->Formats()->CloneFormat(format);
    EXPECT_EQ(copy->Sets()->PropertyValue(kFontSet, 2), Variant(true));
    EXPECT_NE(copy->Sets(), format->Sets());
}

TEST_F(PropertySets, NamedSetAndItsNumberedTwinAreOneSet) {
    numbered->SetPropertyValue(kFontSet, 2, Variant(true));
    sets->Item("FormattingFont")->Item("Size")->SetValue(Variant(int32_t{14}));

    EXPECT_EQ(sets->Item("formattingfont")->Item("BOLD")->Value(), Variant(true));
    EXPECT_EQ(numbered->PropertyValue("c32aebc344cd11d5920000c04f37dcf8", 4), Variant(int32_t{14}));
}

TEST_F(PropertySets, UnsetValuesReadEmptyByNumberAndTheDefaultByName) {
    EXPECT_TRUE(numbered->PropertyValue(kFontSet, 1).IsEmpty());
    EXPECT_TRUE(numbered->PropertyValue("0123456789ABCDEF0123456789ABCDEF", 3).IsEmpty());

    auto name = sets->Item("FormattingFont")->Item("Name");
    EXPECT_TRUE(name->UseDefault());
    EXPECT_EQ(name->Value(), Variant("Arial"));
    name->SetValue(Variant("Courier"));
    EXPECT_FALSE(name->UseDefault());

    numbered->SetPropertyValue(kFontSet, 1, Variant());  // writing Empty resets
    EXPECT_TRUE(name->UseDefault());
    EXPECT_EQ(name->Value(), name->DefaultValue());
}

TEST_F(PropertySets, ValuesKeepTheTypeTheyWereWrittenWith) {
    const Variant values[] = {Variant(int16_t{7}), Variant(int32_t{70000}), Variant(2.5),
                              Variant(true), Variant("text")};
    int32_t number = 1;
    for (const auto& value : values) {
        numbered->SetPropertyValue("0123456789abcdef0123456789ABCDEF", number, value);
        const Variant read = numbered->PropertyValue("0123456789ABCDEF0123456789abcdef", number++);
        EXPECT_EQ(read, value);
        EXPECT_EQ(read.Type(), value.Type());
    }
}

TEST_F(PropertySets, PropertiesEnumerateInTheOrderTheyWereMade) {
    auto font = sets->Item("FormattingFont");
    const char* names[] = {"Name", "Bold", "Italic", "Size", "Strikeout", "Underline", "Color", "Script"};
    ASSERT_EQ(font->Count(), 8);
    for (int32_t position = 1; position <= 8; ++position) {
        EXPECT_EQ(font->Item(position)->Name(), names[position - 1]);
    }
    numbered->SetPropertyValue(kFontSet, 20, Variant(int32_t{1}));
    EXPECT_EQ(font->Count(), 9);
    EXPECT_EQ(font->Item(9)->Value(), Variant(int32_t{1}));
}

// A set keeps what was set on it: defaults are answered, not stored, so the sets a save writes
// into a field's format hold the values it wrote rather than every property they define.
TEST_F(PropertySets, KeepWhatWasSetAndAnswerDefaultsWithoutStoringThem) {
    const auto& own = *format->Sets();
    numbered->SetPropertyValue(kFontSet, 2, Variant());  // a default, written as Empty
    ASSERT_EQ(own.Sets().size(), 1u);
    auto font = sets->Item("FormattingFont");
    for (int32_t position = 1; position <= font->Count(); ++position) font->Item(position)->Value();
    EXPECT_EQ(font->Item("Size")->Value(), Variant(int32_t{10}));
    EXPECT_EQ(own.KeptCount(), 0u);
    EXPECT_EQ(own.ValueCount(), 0u);

    numbered->SetPropertyValue(kFontSet, 2, Variant(true));
    font->Item("Name")->SetUseDefault(false);              // the default, now its own value
    numbered->SetPropertyValue(kFontSet, 20, Variant());  // a number the set does not define: kept
    EXPECT_EQ(own.KeptCount(), 3u);
    EXPECT_EQ(own.ValueCount(), 2u);

    numbered->SetPropertyValue(kFontSet, 2, Variant());
    font->Item("NAME")->SetUseDefault(true);
    EXPECT_EQ(own.KeptCount(), 1u);
    EXPECT_EQ(own.ValueCount(), 0u);
    EXPECT_EQ(font->Item("Bold")->Value(), Variant(false));
}

// A property handed out holds its set, so it answers after the object that had the set is gone,
// and every handle of one property answers the same.
TEST_F(PropertySets, APropertyHandleAnswersForItsPropertyAfterItsObjectIsGone) {
    auto other = builder.Server()->Formats()->NewFormat();
    auto bold = other->PropertySets()->Item("FormattingFont")->Item("Bold");
    auto again = other->PropertySets()->Item("FormattingFont")->Item(2);
    bold->SetValue(Variant(true));
    EXPECT_EQ(again->Value(), Variant(true));
    other.reset();
    again->SetUseDefault(true);
    EXPECT_TRUE(bold->UseDefault());
    EXPECT_EQ(bold->Name(), "Bold");
    EXPECT_EQ(bold->DefaultValue(), Variant(false));
}

TEST_F(PropertySets, MissingSetsPropertiesAndMalformedAddressesFail) {
    EXPECT_EQ(FailureOf([&] { sets->Item("NoSuchSet"); }), failures::BadIndex);
    EXPECT_EQ(FailureOf([&] { sets->Item("AnalyticalEngineProperties"); }), failures::BadIndex);
    EXPECT_EQ(FailureOf([&] { sets->Item("FormattingFont")->Item("NoSuchProperty"); }), failures::BadIndex);
    EXPECT_EQ(FailureOf([&] { sets->Item("FormattingFont")->Item(9); }), failures::BadIndex);
    EXPECT_EQ(FailureOf([&] { numbered->PropertyValue("{C32AEBC3-44CD-11D5-9200-00C04F37DCF8}", 1); }),
              failures::InvalidArgument);
    // Ids of 32 characters but one that is no hexadecimal digit (letters past 'F' in either case,
    // '@' that the lower-casing bit puts just before 'a', a control character that it would turn
    // into '0', a byte of a longer character), and ids one too short and one too long.
    const std::string id(kFontSet);
    const std::string malformed[] = {
        std::string(id).replace(5, 1, "G"),     std::string(id).replace(6, 1, "g"), std::string(id).replace(0, 1, "@"),
        std::string(id).replace(31, 1, "\x10"), std::string(id).replace(16, 1, "\xC1"), id.substr(1), id + "0"};
    const std::size_t made = format->Sets()->Sets().size();
    for (const auto& bad : malformed) {
        EXPECT_EQ(FailureOf([&] { numbered->PropertyValue(bad, 1); }), failures::InvalidArgument) << bad;
        EXPECT_EQ(FailureOf([&] { numbered->SetPropertyValue(bad, 1, Variant(1)); }), failures::InvalidArgument) << bad;
    }
    EXPECT_EQ(format->Sets()->Sets().size(), made);
    EXPECT_EQ(FailureOf([&] { numbered->SetPropertyValue(kFontSet, 0, Variant(1)); }),
              failures::InvalidArgument);
}

TEST_F(PropertySets, EachKindOfObjectHasItsOwnNamedSets) {
    auto definition = builder.AddDefinition("Sales");
    auto definitionSets = definition->PropertySets();
    EXPECT_EQ(definitionSets->Item("AnalyticalEngineProperties")->Item("TrimEmptySections")->Value(),
              Variant(false));
    EXPECT_EQ(FailureOf([&] { definitionSets->Item("FormattingFont"); }), failures::BadIndex);
    EXPECT_NO_THROW(sets->Item("FormattingGroup")->Item("IsChildrenHorizontal"));
}

TEST_F(PropertySets, TheBuilderKeepsTwinsLinkedOnObjectsThatLackThemByName) {
    auto definition = builder.AddDefinition("Sales");
    SetNamedProperty(*definition, "FormattingFont", "Bold", Variant(true));
    SetNamedProperty(*definition, "Custom", "Anything", Variant(int32_t{3}));
    auto numberedSets = QueryInterface<IPropertyDefaults>(definition->PropertySets());
    EXPECT_EQ(numberedSets->PropertyValue(kFontSet, 2), Variant(true));
    EXPECT_EQ(definition->PropertySets()->Item("custom")->Item("anything")->Value(), Variant(int32_t{3}));
}

TEST_F(PropertySets, ProjectSetsAnswerTheirDefaults) {
    auto project = builder.Server()->Objects()->ProjectServices();
    EXPECT_EQ(project->PropertySet(58)->Item("Name")->DefaultValue(), Variant("Arial"));
    EXPECT_EQ(project->PropertySet(56)->Item("CurrencySymbol")->DefaultValue(), Variant("$"));
    builder.SetProjectDefault(56, "CurrencySymbol", Variant("EUR"));
    EXPECT_EQ(project->PropertySet(56)->Item("CurrencySymbol")->DefaultValue(), Variant("EUR"));
    EXPECT_EQ(FailureOf([&] { project->PropertySet(57); }), failures::BadIndex);
}

}  // namespace
}  // namespace rw::server
