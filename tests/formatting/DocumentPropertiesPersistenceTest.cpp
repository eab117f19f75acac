/*
 * Checks how document properties travel between the model, the property sets of the stored
 * definition and the "eP" XML element. The loading tests put values in Stored(), call Load and
 * read the model; the saving tests change the model, call Save and read Stored() or a reloaded
 * document. errorInfo and status belong to the fixture and are passed to one call after another,
 * so they are checked right after the call they concern. The table docprops::kProperties drives
 * the tests that go through the rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "platform/server/CObjectSource.h"
#include "properties/modRWPropSets.h"
#include "support/PropertiesDocument.h"

namespace rw {
namespace {

using docprops::Kind;
using docprops::Persisted;

using DocumentPropertiesStore = test::PropertiesDocument;
using test::Different;
using test::I4;

// A property number is passed together with one of these set ids; 1, for instance, is the
// background colour in kBackground.
constexpr std::string_view kView = propset::PageSetupId;
constexpr std::string_view kBehaviour = propset::DocumentId;
constexpr std::string_view kBorders = propset::BorderId;
constexpr std::string_view kBackground = propset::PatternsId;

// The names of the attributes of the element, in order.
std::vector<std::string> AttributesOf(const std::string& xml, pugi::xml_document& parsed) {
    // The caller owns the parsed document, so it can still read attribute values after the names
    // are returned. A text that does not parse is recorded as a failure with the XML, and the test
    // goes on.
    EXPECT_TRUE(parsed.load_string(xml.c_str())) << xml;
    std::vector<std::string> names;
    for (const auto& attribute : parsed.document_element().attributes()) names.emplace_back(attribute.name());
    return names;
}

TEST_F(DocumentPropertiesStore, AnEmptyDefinitionLoadsTheServersDefaults) {
    EXPECT_EQ(XML(),
              "<eP aBBS=\"1\" aBLS=\"1\" aBRS=\"1\" aBTS=\"1\" aDGID=\"\" aDGN=\"\" aEVM=\"5\" aGQ=\"False\" "
              "aTOCFN=\"\" aTOCFS=\"0\" aTOCI=\"0\" aTOCTL=\"False\" aTES=\"False\" aWmFN=\"\" aWmFSi=\"0\" "
              "aWmTA=\"False\" aWmTW=\"False\"/>");
    // These are read from the model because the element leaves out an attribute that equals its
    // XML default.
    EXPECT_EQ(Properties().DocumentVersion(), 0);
    EXPECT_EQ(Properties().BackColor(), 16777215);
    EXPECT_TRUE(Properties().PromptUserOnExport());
}

TEST_F(DocumentPropertiesStore, ViewModesComeFromTheStoredModesOrTheOlderFlag) {
    struct Case {
        const char* name;
        Variant defaultMode;  // view 27
        Variant enabled;      // view 28
        Variant olderFlag;    // view 24
        int32_t expectedDefault;
        int32_t expectedEnabled;
    };
    // A stored default mode other than -1 wins over the older flag, and enabled modes that are
    // empty then load as -1. With no mode, or -1, both results come from the flag: 4 and 6 when
    // set, 1 and 5 when clear or empty. The last case shows that the stored 3 is then ignored too.
    const Case cases[] = {
        {"older flag set", Variant(), Variant(), Variant(true), 4, 6},
        {"older flag clear", Variant(), Variant(), Variant(false), 1, 5},
        {"nothing stored", Variant(), Variant(), Variant(), 1, 5},
        {"a mode without enabled modes", I4(2), Variant(), Variant(true), 2, -1},
        {"both modes", I4(2), I4(3), Variant(true), 2, 3},
        {"a mode of -1 counts as none", I4(-1), I4(3), Variant(true), 4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three are written in each pass, the empty ones included, so that nothing of the
        // previous case is left in the definition.
        Stored()->SetPropertyValue(kView, 27, c.defaultMode);
        Stored()->SetPropertyValue(kView, 28, c.enabled);
        Stored()->SetPropertyValue(kView, 24, c.olderFlag);
        Properties().Load(errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(Properties().DefaultViewMode(), c.expectedDefault);
        EXPECT_EQ(Properties().EnabledViewModes(), c.expectedEnabled);
    }
}

TEST_F(DocumentPropertiesStore, GraphFormatAndQualityAreStoredAsServerCodes) {
    struct Load {
        int32_t number;
        Variant stored;
        bool expected;
    };
    // Not every nonzero code counts as on: for number 21, 5 and 10 do but 11 does not. For number
    // 20 the limit lies between 287 and 288, and an empty value is off.
    const Load loads[] = {
        {21, I4(0), false}, {21, I4(11), false}, {21, I4(10), true}, {21, I4(5), true},
        {20, I4(96), true}, {20, I4(287), true}, {20, I4(288), false}, {20, I4(300), false},
        {20, Variant(), false},
    };
    for (const auto& c : loads) {
        // Property number and stored code in one figure: 20 with 287 traces as 20287, and 20 with
        // an empty value as 19999.
        SCOPED_TRACE(c.number * 1000 + (c.stored.IsEmpty() ? -1 : c.stored.ToLong()));
        Stored()->SetPropertyValue(kView, c.number, c.stored);
        Properties().Load(errorInfo, status);
        EXPECT_EQ(c.number == 21 ? Properties().GraphFormat() : Properties().GraphQuality(), c.expected);
    }

    // True goes first, so that the second pass has the codes 10 and 96 to clear; an empty value
    // then shows that Save wrote it.
    for (const bool on : {true, false}) {
        Properties().SetGraphFormat(on);
        Properties().SetGraphQuality(on);
        Properties().Save(errorInfo, status);
        EXPECT_EQ(Stored()->PropertyValue(kView, 21), on ? I4(10) : Variant());
        EXPECT_EQ(Stored()->PropertyValue(kView, 20), on ? I4(96) : Variant());
        CRWDocumentProperties& reloaded = Reloaded();
        EXPECT_EQ(reloaded.GraphFormat(), on);
        EXPECT_EQ(reloaded.GraphQuality(), on);
    }
}

TEST_F(DocumentPropertiesStore, ValuesEqualToTheServersDefaultsAreSavedEmpty) {
    Properties().Save(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    struct Case {
        std::string_view set;
        int32_t number;
        Variant expected;
    };
    // An unchanged document still writes its version, one higher than loaded, and both view modes.
    // The other values here equal the server's defaults and stay empty.
    const Case unchanged[] = {
        {kBehaviour, 7, I4(1)},    // the version, 0 when loaded
        {kBorders, 5, Variant()},  // BorderBottomStyle 1
        {kBackground, 1, Variant()},  // white
        {kView, 19, Variant()},    // no default grid style
        {kView, 27, I4(1)},        {kView, 28, I4(5)},
        {kBehaviour, 3, Variant()},  // PromptUserOnExport True
    };
    for (const auto& c : unchanged) {
        EXPECT_EQ(Stored()->PropertyValue(c.set, c.number), c.expected) << c.set << " " << c.number;
    }
    // The raised version goes to the definition; the member keeps the 0 it was loaded with.
    EXPECT_EQ(Properties().DocumentVersion(), 0);

    Properties().SetBackColor(255);
    Properties().SetBorderBottomStyle(0);
    Properties().SetPromptUserOnExport(false);
    Properties().SetDefaultGridStyle(blue);
    Properties().Save(errorInfo, status);
    // Zero and False are stored as values, not as empty: border style 0 differs from the default
    // 1, so leaving it empty would bring back 1 at the next load.
    const Case changed[] = {
        {kBackground, 1, I4(255)},
        {kBorders, 5, I4(0)},
        {kBehaviour, 3, Variant(false)},
        {kView, 19, Variant(blue->ID())},
    };
    for (const auto& c : changed) {
        EXPECT_EQ(Stored()->PropertyValue(c.set, c.number), c.expected) << c.set << " " << c.number;
    }
}

// What the server keeps comes back in a document loaded again, from the definition and from the
// server's store file; what only the model keeps is back at its starting value. The two engine
// flags are read back too.
TEST_F(DocumentPropertiesStore, SavedPropertiesComeBackAndTheOthersStartAgain) {
    std::vector<std::pair<const docprops::PropertyRow*, Variant>> expected;
    for (const auto& row : docprops::kProperties) {
        // Rows without an id cannot be changed by id, and the style is set on its own below
        // because its value is an object.
        if (row.id == docprops::kNoId || row.kind == Kind::Style || row.persisted == Persisted::Preferences) continue;
        const Variant before = ValueOf(row.id);
        const Variant after = Different(row.kind, before);
        ASSERT_EQ(Change(row.id, after), RWStatus::Done) << row.member;
        // A row held in memory alone is expected back at the value it had before the change, the
        // others at the changed one.
        expected.emplace_back(&row, row.persisted == Persisted::Memory ? before : after);
    }
    Properties().SetDefaultGridStyle(blue);
    ASSERT_EQ(face->Save(Variant()), 0);

    // One save serves both passes, so the definition and the store file are read from the same
    // saved state.
    for (const bool throughTheStore : {false, true}) {
        SCOPED_TRACE(throughTheStore ? "through the store" : "from the definition");
        CRWDocumentProperties& reloaded = Reloaded(throughTheStore);
        // Has to follow the Reloaded call, because the last entry of reloads is taken to be the
        // document it has just made.
        const auto reloadedDocument = std::dynamic_pointer_cast<CRWDocumentFace>(reloads.back())->Document();
        for (const auto& [row, value] : expected) {
            const Variant now = row->id == static_cast<int32_t>(RWPropertyID::Width)
                                    ? Variant(reloaded.Width())
                                    : GetDocumentPropValue(reloadedDocument, row->id);
            EXPECT_EQ(now, value) << row->member;
        }
        // Comparing IDs does not require the reloaded document to hold the very same style object.
        EXPECT_EQ(reloaded.DefaultGridStyle()->ID(), blue->ID());
        EXPECT_EQ(reloaded.DocumentVersion(), 1);
        EXPECT_TRUE(reloaded.TrimEmptySections());
        EXPECT_EQ(reloaded.TOCTitle(), "");
        EXPECT_EQ(reloaded.WatermarkText(), "");
        EXPECT_EQ(reloaded.FilterDetailsFormatting(), "");
    }
}

TEST_F(DocumentPropertiesStore, AStoredStyleIDThatNamesNoAutostyleLoadsAsNone) {
    // A style is set first, so that the null after Load shows that the old one was dropped and not
    // merely that none was there.
    Properties().SetDefaultGridStyle(blue);
    Stored()->SetPropertyValue(kView, 19, Variant("0123456789ABCDEF0123456789ABCDEF"));
    Properties().Load(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Properties().DefaultGridStyle(), nullptr);
}

TEST_F(DocumentPropertiesStore, ADefinitionThatCannotBeReadLeavesTheMembersButTheViewModes) {
    Properties().SetBackColor(255);
    // Mode 3 is set so that the fall back to 1 can be seen. The enabled modes end at 1 as well,
    // not at the 5 that a readable definition with nothing stored gives.
    Properties().SetDefaultViewMode(3);
    ASSERT_TRUE(builder.Server()->Objects()->Delete(banded.definition->ID()));
    Properties().Load(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Properties().BackColor(), 255);
    EXPECT_EQ(Properties().DefaultViewMode(), 1);
    EXPECT_EQ(Properties().EnabledViewModes(), 1);
    Properties().Save(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);  // the writes that fail are passed over
}

TEST_F(DocumentPropertiesStore, AStoredValueThatDoesNotConvertFailsTheLoadAndKeepsWhatWasRead) {
    // Load reaches these three in the order written here. The border value 5 is taken, the text at
    // 23 stops the load, and the background is not reached, so the colour stays white instead of
    // becoming 255.
    Stored()->SetPropertyValue(kBorders, 11, I4(5));
    Stored()->SetPropertyValue(kView, 23, Variant("perhaps"));
    Stored()->SetPropertyValue(kBackground, 1, I4(255));
    Properties().Load(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::TypeMismatch);
    EXPECT_EQ(Properties().BorderBottomColor(), 5);
    EXPECT_EQ(Properties().BackColor(), 16777215);
}

// ---- The "eP" element ----

TEST_F(DocumentPropertiesStore, RightAfterInitializeTheElementHoldsTwentyAttributes) {
    // Initialised but not loaded, so the members are at zero, False or empty instead of the
    // server's defaults that the first test sees.
    CRWDocumentProperties fresh;
    fresh.Initialize(*document, errorInfo, status);
    EXPECT_EQ(XMLOf(fresh),
              "<eP aAS=\"False\" aBC=\"0\" aDGID=\"\" aDGN=\"\" aDVM=\"0\" aEVM=\"0\" aGQ=\"False\" "
              "aIB=\"False\" aMDV=\"0\" aPU=\"False\" aSB=\"False\" aTOCFN=\"\" aTOCFS=\"0\" aTOCI=\"0\" "
              "aTOCTL=\"False\" aTES=\"False\" aWmFN=\"\" aWmFSi=\"0\" aWmTA=\"False\" aWmTW=\"False\"/>");
    fresh.Terminate(TerminateMode::WholeDocument);
}

TEST_F(DocumentPropertiesStore, EveryAttributeIsWrittenInOrderOnceItDiffersFromItsDefault) {
    std::vector<std::string> names;
    for (const auto& row : docprops::kProperties) {
        // Rows without an id also count here: the names in table order are exactly the attribute
        // order expected below.
        if (!row.xmlName.empty()) names.emplace_back(row.xmlName);
        if (row.id == docprops::kNoId || row.kind == Kind::Style) continue;
        // Different from the attribute's default.
        const bool always = row.xmlDefault.type == docprops::Literal::Type::None;
        // The new value has to differ from the attribute's default, not just from the current
        // value. A flag that is False now but True by default would otherwise be flipped to True
        // and its attribute left out.
        Change(row.id, Different(row.kind, always ? ValueOf(row.id) : row.xmlDefault.ToVariant()));
    }
    // The loop passed over the style, and its ID and name each need a value here.
    Properties().SetDefaultGridStyle(blue);
    pugi::xml_document parsed;
    const auto written = AttributesOf(XML(), parsed);
    EXPECT_EQ(written, names);
    EXPECT_EQ(std::string(parsed.document_element().attribute("aDGID").value()), blue->ID());
    EXPECT_EQ(std::string(parsed.document_element().attribute("aDGN").value()), "Blue grid");
}

TEST_F(DocumentPropertiesStore, TextsAreEscapedAndTheElementStaysWellFormed) {
    // A parser turns a raw tab or line break in an attribute into a space, so the title comes back
    // equal only if both are written as character references.
    const std::string title = "Say \"hi\" <now> & then;\tok\n# 100%";
    Properties().SetTOCTitle(title);
    pugi::xml_document parsed;
    AttributesOf(XML(), parsed);
    EXPECT_EQ(std::string(parsed.document_element().attribute("aTOCT").value()), title);
}

}  // namespace
}  // namespace rw
