/*
 * Pins the lookup tables behind the property catalogue: names and display texts, which field and
 * section kinds support a property, document and common flags, and the mapping between edit
 * commands and properties. modRWProperties::Initialize fills the tables, asking the message
 * service for each display text, and the lookup functions then read them. A scripted message
 * service makes each text recognisable and can interrupt the build at a chosen call, while the
 * reporter records lookups that miss their table. PropertyCatalogue leaves the build to each test;
 * BuiltCatalogue has already run it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/messaging/CErrorHandler.h"
#include "platform/messaging/CMessageService.h"
#include "properties/RWPropertyID.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWEditCommand.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/FreshRuntime.h"
#include "support/RecordingLogger.h"

namespace rw {
namespace {

// Answers "text#<id>" for every resource id, counts the look-ups and can fail on the n-th one.
class ScriptedMessages : public CMessageService {
public:
    std::string GetString(int32_t resourceId) override {
        // The counter is raised before the comparison, so calls count from 1 and a failing call is
        // counted too. With failOnCall at 5, four texts are delivered and the fifth request
        // throws.
        if (++calls == failOnCall) throw RWError(1234, "no text");
        return "text#" + std::to_string(resourceId);
    }
    int calls = 0;
    // 0 means no failure, since the counter is at least 1 when it is compared.
    int failOnCall = 0;
};

class PropertyCatalogue : public test::FreshRuntime {
protected:
    // The three objects come before the registrations whose callbacks return them, so they are
    // still alive when those registrations are undone.
    std::shared_ptr<ScriptedMessages> messages = std::make_shared<ScriptedMessages>();
    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    ScopedComponent messagesComponent{clsid::MessageService, [this] { return messages; }};
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    ScopedComponent loggerComponent{clsid::Logger, [this] { return logger; }};

    size_t Reports() const { return reporter->Records().size(); }
    // Needs at least one record, because back() on an empty list is undefined. Check Reports()
    // first, as the tests here do.
    const CErrorHandler::Record& LastReport() const { return reporter->Records().back(); }
};

// A property id or a run of ids, as the lists below write them.
struct IdRun {
    // Both constructors are implicit on purpose of the lists below: a bare number becomes a run of
    // one id, and a braced pair such as {11, 18} becomes a run.
    IdRun(int32_t id) : first(id), last(id) {}
    IdRun(int32_t from, int32_t to) : first(from), last(to) {}
    int32_t first;
    int32_t last;
};

std::set<int32_t> Ids(std::initializer_list<IdRun> runs) {
    std::set<int32_t> ids;
    for (const IdRun& run : runs) {
        // Both ends belong to the run, so {11, 18} adds eight ids.
        for (int32_t id = run.first; id <= run.last; ++id) ids.insert(id);
    }
    return ids;
}

// Collects the ids from 0 up to kPropertyCount - 1 that satisfy the predicate. Some tests pass a
// predicate over field or section kinds instead; those must reject larger numbers themselves, or
// the lookup would report each one.
std::set<int32_t> IdsWhere(const std::function<bool(int32_t)>& applies) {
    std::set<int32_t> ids;
    for (int32_t id = 0; id < kPropertyCount; ++id) {
        if (applies(id)) ids.insert(id);
    }
    return ids;
}

// One expected row of the catalogue: the number, the enumerator that must have that number, and
// the resource id of its text.
struct NamedProperty {
    int32_t id;
    RWPropertyID name;
    int32_t textId;  // 0: no display name
};

// Every named property with the resource id of its display name.
const NamedProperty kNamedProperties[] = {
    {0, RWPropertyID::AllowCondFormattingToggle, 10477},
    {1, RWPropertyID::Autosubmit, 10478},
    {2, RWPropertyID::BackColor, 1125},
    {3, RWPropertyID::BackStyle, 1126},
    {5, RWPropertyID::Border3DColorBottom, 10479},
    {6, RWPropertyID::Border3DColorLeft, 10480},
    {7, RWPropertyID::Border3DColorRight, 10481},
    {8, RWPropertyID::Border3DColorTop, 10482},
    {9, RWPropertyID::Border3DEffect, 10483},
    {10, RWPropertyID::Border3DWeight, 10484},
    {11, RWPropertyID::BorderBottomColor, 1127},
    {12, RWPropertyID::BorderBottomStyle, 1128},
    {13, RWPropertyID::BorderLeftColor, 1129},
    {14, RWPropertyID::BorderLeftStyle, 1130},
    {15, RWPropertyID::BorderRightColor, 1131},
    {16, RWPropertyID::BorderRightStyle, 1132},
    {17, RWPropertyID::BorderTopColor, 1133},
    {18, RWPropertyID::BorderTopStyle, 1134},
    {19, RWPropertyID::CanGrowHeight, 1135},
    {20, RWPropertyID::CanGrowWidth, 7827},
    {21, RWPropertyID::CanShrinkHeight, 1136},
    {22, RWPropertyID::CanShrinkWidth, 7829},
    {23, RWPropertyID::DataSourceID, 1138},
    {24, RWPropertyID::DefaultGridStyle, 2457},
    {25, RWPropertyID::DefaultPageByExportMode, 3839},
    {26, RWPropertyID::DefaultViewMode, 10485},
    {27, RWPropertyID::DropShadow, 10486},
    {28, RWPropertyID::DropShadowDepth, 10487},
    {29, RWPropertyID::EmbedFonts, 3412},
    {30, RWPropertyID::EmbedFontsFamilies, 10834},
    {31, RWPropertyID::EnabledViewModes, 10488},
    {32, RWPropertyID::Expanded, 1140},
    {33, RWPropertyID::FilterDetailsFormatting, 10489},
    {34, RWPropertyID::FontBold, 1142},
    {35, RWPropertyID::FontCharset, 1143},
    {36, RWPropertyID::FontItalic, 1144},
    {37, RWPropertyID::FontName, 1145},
    {38, RWPropertyID::FontSize, 1146},
    {39, RWPropertyID::FontStrikethru, 1147},
    {40, RWPropertyID::FontUnderline, 1148},
    {41, RWPropertyID::ForceNewPage, 1149},
    {42, RWPropertyID::ForeColor, 1150},
    {43, RWPropertyID::FullScreenMode, 10490},
    {44, RWPropertyID::GradientColor, 10491},
    {45, RWPropertyID::GradientVariant, 10492},
    {46, RWPropertyID::GraphFormat, 4128},
    {47, RWPropertyID::GraphQuality, 3411},
    {48, RWPropertyID::GridAreaPercent, 1151},
    {49, RWPropertyID::GridAutoStyle, 2585},
    {50, RWPropertyID::GridDisplayMode, 1152},
    {51, RWPropertyID::GridExportOverflow, 10927},
    {52, RWPropertyID::GridOverflow, 3816},
    {53, RWPropertyID::GridPosition, 1153},
    {54, RWPropertyID::GridPrefetch, 10493},
    {55, RWPropertyID::GridX, 1154},
    {56, RWPropertyID::GridY, 1155},
    {57, RWPropertyID::Height, 1157},
    {58, RWPropertyID::HeightMode, 1158},
    {59, RWPropertyID::HideDuplicates, 1159},
    {60, RWPropertyID::HideIfEmpty, 5460},
    {61, RWPropertyID::HorizontalAlignment, 1160},
    {62, RWPropertyID::HTMLText, 10626},
    {63, RWPropertyID::HTMLType, 10627},
    {64, RWPropertyID::Hyperlink, 1161},
    {65, RWPropertyID::Hyperlinks, 0},
    {66, RWPropertyID::ImageSource, 1162},
    {67, RWPropertyID::IncludeBookmarks, 3413},
    {68, RWPropertyID::IsHyperlink, 1163},
    {69, RWPropertyID::KeepTogether, 1164},
    {70, RWPropertyID::Left, 1165},
    {71, RWPropertyID::LightDirection, 10494},
    {72, RWPropertyID::LineColor, 1166},
    {73, RWPropertyID::LineLength, 1167},
    {74, RWPropertyID::LineLengthMode, 2438},
    {75, RWPropertyID::LineOrientation, 1168},
    {76, RWPropertyID::LineStyle, 1169},
    {77, RWPropertyID::LineWeight, 1170},
    {78, RWPropertyID::Linked, 10495},
    {79, RWPropertyID::LockAspectRatio, 4183},
    {80, RWPropertyID::MarginBottom, 0},
    {81, RWPropertyID::MarginLeft, 0},
    {82, RWPropertyID::MarginRight, 0},
    {83, RWPropertyID::MarginTop, 0},
    {84, RWPropertyID::MaxHeight, 1171},
    {85, RWPropertyID::MaxWidth, 7831},
    {86, RWPropertyID::MobileDataView, 19184},
    {87, RWPropertyID::Name, 1172},
    {88, RWPropertyID::NFCategory, 1173},
    {89, RWPropertyID::NFCurrencyPosition, 1174},
    {90, RWPropertyID::NFCurrencySymbol, 1175},
    {91, RWPropertyID::NFDecimalPlaces, 1176},
    {92, RWPropertyID::NFFormat, 1177},
    {93, RWPropertyID::NFNegativeNumbers, 1178},
    {94, RWPropertyID::NFThousandSeparator, 1179},
    {95, RWPropertyID::OpenInNewWindow, 4172},
    {96, RWPropertyID::Orientation, 0},
    {97, RWPropertyID::PaddingBottom, 10496},
    {98, RWPropertyID::PaddingLeft, 10497},
    {99, RWPropertyID::PaddingRight, 10498},
    {100, RWPropertyID::PaddingTop, 10499},
    {101, RWPropertyID::PageBreakBetweenGroups, 0},
    {102, RWPropertyID::PageByStyle, 0},
    {103, RWPropertyID::PageHeight, 0},
    {104, RWPropertyID::PageWidth, 0},
    {105, RWPropertyID::PaperType, 0},
    {106, RWPropertyID::PromptUserOnExport, 3841},
    {107, RWPropertyID::RemoveNullGroups, 10587},
    {108, RWPropertyID::RenderChildrenHorizontally, 10605},
    {109, RWPropertyID::RepeatDetailHeader, 10606},
    {110, RWPropertyID::RepeatHorizontally, 1182},
    {111, RWPropertyID::RepeatSection, 1183},
    {112, RWPropertyID::RestartPageNumbering, 0},
    {113, RWPropertyID::RoundedCornerRadius, 10767},
    {114, RWPropertyID::RoundedCorners, 10768},
    {115, RWPropertyID::RoundedCornersOnTopOnly, 10769},
    {116, RWPropertyID::RulerMode, 0},
    {117, RWPropertyID::ScalePageHeaderFooter, 0},
    {118, RWPropertyID::ScalePagesTall, 0},
    {119, RWPropertyID::ScalePagesWide, 0},
    {120, RWPropertyID::ScalePercentage, 0},
    {121, RWPropertyID::Scaling, 0},
    {122, RWPropertyID::SecondaryDataProviders, 16734},
    {123, RWPropertyID::SectionHorizontalOverflow, 1184},
    {124, RWPropertyID::SelectorActionType, 10607},
    {125, RWPropertyID::SelectorAliasForAll, 10702},
    {126, RWPropertyID::SelectorDHTMLStyle, 10613},
    {127, RWPropertyID::SelectorFlashStyle, 16733},
    {128, RWPropertyID::SelectorHoverAction, 10666},
    {129, RWPropertyID::SelectorItemSpacing, 10846},
    {130, RWPropertyID::SelectorItemWidthMode, 10608},
    {131, RWPropertyID::SelectorMultiselect, 10609},
    {132, RWPropertyID::SelectorOrientation, 10610},
    {133, RWPropertyID::SelectorShowOptionAll, 10611},
    {134, RWPropertyID::SelectorSourceID, 10612},
    {135, RWPropertyID::SelectorTargets, 10614},
    {136, RWPropertyID::SelectorUseDesiredElement, 16735},
    {137, RWPropertyID::ShowBookmarks, 4178},
    {138, RWPropertyID::ShowFloatingToolbars, 15366},
    {140, RWPropertyID::ShowInHTMLViewMode, 3405},
    {142, RWPropertyID::ShowTitleBar, 7746},
    {144, RWPropertyID::TabBackcolor, 10615},
    {145, RWPropertyID::TabBackstyle, 10616},
    {146, RWPropertyID::Text, 1206},
    {147, RWPropertyID::TextDirection, 1190},
    {148, RWPropertyID::Title, 7747},
    {149, RWPropertyID::TitleBackColor, 0},
    {150, RWPropertyID::TitleBackStyle, 0},
    {151, RWPropertyID::TitleBarDisplay, 10617},
    {152, RWPropertyID::TitleBorderBottomColor, 0},
    {153, RWPropertyID::TitleBorderBottomStyle, 0},
    {154, RWPropertyID::TitleBorderLeftColor, 0},
    {155, RWPropertyID::TitleBorderLeftStyle, 0},
    {156, RWPropertyID::TitleBorderRightColor, 0},
    {157, RWPropertyID::TitleBorderRightStyle, 0},
    {158, RWPropertyID::TitleBorderTopColor, 0},
    {159, RWPropertyID::TitleBorderTopStyle, 0},
    {160, RWPropertyID::TitleFontBold, 0},
    {161, RWPropertyID::TitleFontCharset, 0},
    {162, RWPropertyID::TitleFontItalic, 0},
    {163, RWPropertyID::TitleFontName, 0},
    {164, RWPropertyID::TitleFontSize, 0},
    {165, RWPropertyID::TitleFontStrikethru, 0},
    {166, RWPropertyID::TitleFontUnderline, 0},
    {168, RWPropertyID::TitleForeColor, 0},
    {169, RWPropertyID::TitleGradientColor, 0},
    {170, RWPropertyID::TitleGradientVariant, 0},
    {171, RWPropertyID::TitleHeight, 10618},
    {172, RWPropertyID::TitleHorizontalAlignment, 0},
    {173, RWPropertyID::TitleVerticalAlignment, 0},
    {174, RWPropertyID::TOCEnabled, 10619},
    {175, RWPropertyID::TOCFontBold, 0},
    {177, RWPropertyID::TOCFontItalic, 0},
    {178, RWPropertyID::TOCFontName, 0},
    {179, RWPropertyID::TOCFontSize, 0},
    {180, RWPropertyID::TOCFontStrikeThrough, 0},
    {181, RWPropertyID::TOCFontUnderline, 0},
    {182, RWPropertyID::TOCForeColor, 10620},
    {183, RWPropertyID::TOCIndex, 10621},
    {184, RWPropertyID::TOCShowTabLeader, 10622},
    {185, RWPropertyID::TOCTitle, 10623},
    {186, RWPropertyID::Tooltip, 1191},
    {187, RWPropertyID::Top, 1192},
    {188, RWPropertyID::TransitionDuration, 10789},
    {189, RWPropertyID::TransitionType, 10787},
    {190, RWPropertyID::TrimEmptySections, 10624},
    {191, RWPropertyID::URL, 7833},
    {192, RWPropertyID::UseMasterPageHeaderFooter, 10625},
    {193, RWPropertyID::UseOneSheetPerGroup, 10628},
    {194, RWPropertyID::UseOneSheetPerLayout, 10629},
    {195, RWPropertyID::VerticalAlignment, 1193},
    {196, RWPropertyID::Visible, 1194},
    {197, RWPropertyID::WatermarkFontBold, 10630},
    {198, RWPropertyID::WatermarkFontCharset, 10631},
    {199, RWPropertyID::WatermarkFontColor, 10632},
    {200, RWPropertyID::WatermarkFontItalic, 10633},
    {201, RWPropertyID::WatermarkFontName, 10634},
    {202, RWPropertyID::WatermarkFontSize, 10635},
    {203, RWPropertyID::WatermarkFontStrikethrough, 10636},
    {204, RWPropertyID::WatermarkFontUnderline, 10637},
    {205, RWPropertyID::WatermarkImage, 10638},
    {206, RWPropertyID::WatermarkImageScale, 10639},
    {207, RWPropertyID::WatermarkText, 10640},
    {208, RWPropertyID::WatermarkTextAutoFit, 10641},
    {209, RWPropertyID::WatermarkTextOrientation, 10642},
    {210, RWPropertyID::WatermarkTextWashout, 10643},
    {211, RWPropertyID::WatermarkType, 10644},
    {212, RWPropertyID::WidgetID, 10783},
    {213, RWPropertyID::WidgetNonFlashRendering, 10785},
    {214, RWPropertyID::Width, 1195},
    {215, RWPropertyID::WidthMode, 1196},
    {216, RWPropertyID::WindowState, 7748},
    {217, RWPropertyID::WordWrap, 1197},
    {218, RWPropertyID::ZoomFactor, 0},
    {219, RWPropertyID::ZOrder, 1198},
};

// The ids that kNamedProperties skips. Together with its 214 rows they make up the 220 ids from 0
// to 219.
const int32_t kReservedIds[] = {4, 139, 141, 143, 167, 176};

TEST_F(PropertyCatalogue, EveryIdHasItsNameAndDisplayText) {
    modRWProperties::Initialize();
    // Seeding the set with the reserved ids means that the insert below fails for a repeated id
    // and also for a row that claims a reserved one.
    std::set<int32_t> covered(std::begin(kReservedIds), std::end(kReservedIds));
    for (const NamedProperty& property : kNamedProperties) {
        SCOPED_TRACE(property.id);
        EXPECT_EQ(PropNumber(property.name), property.id);
        EXPECT_EQ(RWGetPropertyName(property.id),
                  property.textId ? "text#" + std::to_string(property.textId) : "");
        EXPECT_TRUE(covered.insert(property.id).second);
    }
    for (int32_t id : kReservedIds) EXPECT_EQ(RWGetPropertyName(id), "") << id;
    // With duplicates excluded, equality with the full range proves that no id is missing from
    // either table.
    EXPECT_EQ(covered, IdsWhere([](int32_t) { return true; }));
    // One request for each of the 167 properties that have a text, plus one for each of the nine
    // section kinds. The 47 rows with text id 0 must not cause a request.
    EXPECT_EQ(messages->calls, 167 + 9);
    EXPECT_EQ(Reports(), 0u);
    EXPECT_TRUE(logger->lines.empty());  // the build and the lookups write no trace
}

TEST_F(PropertyCatalogue, SectionKindsHaveTheirNames) {
    modRWProperties::Initialize();
    // Indexed by section kind. The resource ids do not rise with the kind, for example kind 2 has
    // 998, so they cannot be computed from it.
    const int32_t textIds[] = {1292, 1293, 998, 1298, 1299, 1294, 1295, 1296, 1297};
    for (int32_t kind = 0; kind < 9; ++kind) {
        EXPECT_EQ(RWGetSectionName(kind), "text#" + std::to_string(textIds[kind]));
    }
    EXPECT_EQ(Reports(), 0u);
}

using BuiltInTexts = test::FreshRuntime;

// This fixture registers no scripted message service, so the texts come from the library's own
// one. It runs on FreshRuntime directly and sets up its own reporter.
TEST_F(BuiltInTexts, HoldEveryDisplayName) {
    auto reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent(clsid::ErrorHandler, [&] { return reporter; });
    modRWProperties::Initialize();
    EXPECT_TRUE(reporter->Records().empty());
    EXPECT_EQ(RWGetPropertyName(2), "Back Color");
    EXPECT_EQ(RWGetSectionName(2), "Detail");
    for (const NamedProperty& property : kNamedProperties) {
        // Works in both directions: a row with a resource id must yield some text, and a row with
        // 0 must yield none.
        EXPECT_EQ(RWGetPropertyName(property.id).empty(), property.textId == 0) << property.id;
    }
}

TEST_F(PropertyCatalogue, LookupsOutsideTheirTablesReportAndAnswerADefault) {
    modRWProperties::Initialize();
    // Pairs a lookup that misses its table with the function name expected in the report. The
    // callable returns true when the lookup gave its harmless default.
    struct Case {
        std::function<bool()> answersDefault;
        const char* procedure;
    };
    // The indexes sit just outside each table: 220 follows the last property 219, 267 the last
    // command 266, 9 the last section kind 8, and 10 the last field kind 9. For the
    // two-dimensional tables the kind and the property are each put out of range somewhere.
    const Case cases[] = {
        {[] { return RWGetPropertyName(220).empty(); }, "RWGetPropertyName"},
        {[] { return RWGetPropertyName(-1).empty(); }, "RWGetPropertyName"},
        {[] { return RWGetSectionName(9).empty(); }, "RWGetSectionName"},
        {[] { return RWGetPropFromEditCmd(267) == 0; }, "RWGetPropFromEditCmd"},
        {[] { return RWGetPropFromEditCmd(-1) == 0; }, "RWGetPropFromEditCmd"},
        {[] { return !RWIsCommonFieldProp(220); }, "RWIsCommonFieldProp"},
        {[] { return !RWDoesFieldSupportProperty(10, 70); }, "RWDoesFieldSupportProperty"},
        {[] { return !RWDoesFieldSupportProperty(1, 220); }, "RWDoesFieldSupportProperty"},
        {[] { return !RWDoesSectionSupportProperty(9, 2); }, "RWDoesSectionSupportProperty"},
        {[] {
             // Asks for the value to be read, yet an index outside the table must leave the
             // caller's 5 in place.
             Variant value(int32_t{5});
             return !RWCanShowDocumentProp(nullptr, -1, value, true) && value == Variant(5);
         },
         "RWCanShowDocumentProp"},
    };
    for (const Case& c : cases) {
        // Taking the count afresh for each case shows that every miss adds exactly one record,
        // neither none nor several.
        const size_t before = Reports();
        EXPECT_TRUE(c.answersDefault()) << c.procedure;
        ASSERT_EQ(Reports(), before + 1) << c.procedure;
        EXPECT_EQ(LastReport().procedureName, c.procedure);
        EXPECT_EQ(LastReport().className, "modRWProperties");
        EXPECT_EQ(LastReport().number, errors::SubscriptOutOfRange);
    }
}

TEST_F(PropertyCatalogue, LookupsBeforeTheFirstBuildReportAndAnswerADefault) {
    // Initialize has not run, so even valid ids miss their tables. Each of these six lookups and
    // the row update after them adds one record, which makes the seven counted below.
    EXPECT_EQ(RWGetPropertyName(2), "");
    EXPECT_EQ(RWGetSectionName(2), "");
    EXPECT_EQ(RWGetPropFromEditCmd(12), 0);
    EXPECT_FALSE(RWIsCommonFieldProp(2));
    EXPECT_FALSE(RWDoesFieldSupportProperty(9, 2));
    EXPECT_FALSE(RWDoesSectionSupportProperty(2, 2));
    UpdateRowInFieldLookup(true, true, true, true, true, true, true, true, true, 2);
    EXPECT_EQ(Reports(), 7u);
    EXPECT_EQ(LastReport().procedureName, "UpdateRowInFieldLookup");
}

TEST_F(PropertyCatalogue, ASecondBuildAsksForNothing) {
    modRWProperties::Initialize();
    const int calls = messages->calls;
    // The finished tables are kept, so a repeated call must not go back to the message service at
    // all.
    modRWProperties::Initialize();
    EXPECT_EQ(messages->calls, calls);
}

TEST_F(PropertyCatalogue, ABuildStoppedByTheMessageServiceIsRepeatedWhole) {
    // Properties ask for their texts in id order and id 4 is reserved, so the first five requests
    // belong to ids 0, 1, 2, 3 and 5. The failure therefore hits id 5.
    messages->failOnCall = 5;
    modRWProperties::Initialize();
    // Initialize does not throw to its caller; the message service's error ends up as a record
    // that keeps its number 1234.
    ASSERT_EQ(Reports(), 1u);
    EXPECT_EQ(LastReport().procedureName, "Initialize");
    EXPECT_EQ(LastReport().className, "modRWProperties");
    EXPECT_EQ(LastReport().number, 1234);

    // The tables before the display names are built, the names only up to the failure.
    EXPECT_TRUE(RWDoesFieldSupportProperty(9, 146));
    EXPECT_TRUE(RWIsCommonFieldProp(2));
    EXPECT_TRUE(RWDoesSectionSupportProperty(2, 214));
    EXPECT_EQ(RWGetPropertyName(3), "text#1126");
    EXPECT_EQ(RWGetPropertyName(5), "");  // the fifth text
    // The empty name for id 5 came from a table that already exists, so that lookup did not count
    // as a miss and added no record.
    EXPECT_EQ(Reports(), 1u);
    // Nothing after it.
    EXPECT_EQ(RWGetPropFromEditCmd(12), 0);
    EXPECT_EQ(RWGetSectionName(2), "");
    EXPECT_EQ(Reports(), 3u);

    messages->failOnCall = 0;
    // Clearing the counter lets the next check tell a complete rebuild from one that resumes: 176
    // requests are the full 167 + 9, including the four texts already fetched.
    messages->calls = 0;
    modRWProperties::Initialize();
    EXPECT_EQ(messages->calls, 176);
    EXPECT_EQ(RWGetPropertyName(5), "text#10479");
    EXPECT_EQ(RWGetPropFromEditCmd(12), 2);
    EXPECT_EQ(RWGetSectionName(2), "text#998");
    EXPECT_EQ(Reports(), 3u);
    // Now that a build has completed, the call is again without effect and the counter stays at
    // 176.
    modRWProperties::Initialize();
    EXPECT_EQ(messages->calls, 176);
}

class BuiltCatalogue : public PropertyCatalogue {
protected:
    // The base class members, with their component registrations, exist before this body runs, so
    // the build finds the scripted messages and the reporter.
    BuiltCatalogue() { modRWProperties::Initialize(); }
};

TEST_F(BuiltCatalogue, EachFieldKindOffersItsNumberOfProperties) {
    // Indexed by field kind. Kind 0 is a valid column that supports nothing, so it gives 0 without
    // a report.
    const int expected[] = {0, 70, 38, 30, 14, 10, 59, 52, 27, 57};
    for (int32_t fieldType = 0; fieldType <= 9; ++fieldType) {
        const auto offered =
            IdsWhere([&](int32_t id) { return RWDoesFieldSupportProperty(fieldType, id); });
        // Counting catches a stray or lost cell in a kind's column without listing the whole
        // table; the next test pins a few rows exactly.
        EXPECT_EQ(offered.size(), static_cast<size_t>(expected[fieldType])) << fieldType;
    }
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(BuiltCatalogue, FieldKindCellsFollowTheirRows) {
    // BackColor: all but image and line; Left: all kinds; ShowTitleBar: grid/graph, panel stack.
    const std::set<int32_t> backColor{1, 2, 5, 6, 7, 8, 9}, left{1, 2, 3, 4, 5, 6, 7, 8, 9},
        showTitleBar{1, 6};
    // Starts at 0, which is in none of the three sets, so the empty column is checked along with
    // the real kinds.
    for (int32_t fieldType = 0; fieldType <= 9; ++fieldType) {
        EXPECT_EQ(RWDoesFieldSupportProperty(fieldType, 2), backColor.count(fieldType) == 1);
        EXPECT_EQ(RWDoesFieldSupportProperty(fieldType, 70), left.count(fieldType) == 1);
        EXPECT_EQ(RWDoesFieldSupportProperty(fieldType, 142), showTitleBar.count(fieldType) == 1);
        EXPECT_FALSE(RWDoesFieldSupportProperty(fieldType, 71));  // LightDirection: no kind
    }
}

TEST_F(BuiltCatalogue, DocumentAndCommonFieldFlagsHoldTheirIds) {
    const auto document = Ids({0,   1,   2,   {11, 18},   24,  25,  26,  29,        30,  31,  33,
                               43,  46,  47,  55,         56,  67,  86,  106,       107, 116, 137,
                               138, 174, 175, {177, 185}, 190, 193, 194, {197, 211}});
    const auto common = Ids({2,
                             3,
                             {5, 10},
                             {11, 18},
                             27,
                             28,
                             44,
                             45,
                             57,
                             58,
                             70,
                             71,
                             87,
                             186,
                             187,
                             196,
                             214,
                             215,
                             219});
    // Sizes of the expected lists themselves, to guard against a slip in the runs. The document
    // list has 41 ids up to the run 177 to 185, three more up to 194, and 15 from 197 to 211.
    EXPECT_EQ(document.size(), 59u);
    EXPECT_EQ(common.size(), 31u);
    EXPECT_EQ(IdsWhere([](int32_t id) {
                  Variant value;
                  // With the last argument false no value is read, so a null document is enough to
                  // query the flag.
                  return RWCanShowDocumentProp(nullptr, id, value, false);
              }),
              document);
    EXPECT_EQ(IdsWhere(RWIsCommonFieldProp), common);
}

TEST_F(BuiltCatalogue, SectionKindCellsFollowTheirRows) {
    // A group of properties that share the same section kinds; each property in the group applies
    // to each kind in it.
    struct Row {
        std::set<int32_t> ids;
        std::set<int32_t> kinds;
    };
    // Properties absent from these rows must be supported by no section kind. Kind 5, for
    // instance, takes part in the first and fourth rows and so ends up with 14 + 1 = 15
    // properties.
    const Row rows[] = {
        {Ids({2, 3, 19, 20, 21, 22, 44, 45, 57, 60, 84, 85, 87, 196}), {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {Ids({41, 69, 110}), {0, 1, 2, 3, 4, 7, 8}},
        {Ids({111}), {1, 4, 8}},
        {Ids({140}), {5, 6, 7, 8}},
        {Ids({214}), {0, 1, 2, 3, 4}},
    };
    for (int32_t kind = 0; kind <= 8; ++kind) {
        std::set<int32_t> expected;
        // Merges the rows for one kind, then compares the whole column, so an extra property fails
        // the test just as a missing one does.
        for (const Row& row : rows) {
            if (row.kinds.count(kind)) expected.insert(row.ids.begin(), row.ids.end());
        }
        EXPECT_EQ(IdsWhere([&](int32_t id) { return RWDoesSectionSupportProperty(kind, id); }),
                  expected)
            << kind;
    }
}

TEST_F(BuiltCatalogue, DocumentPropertyAnswersWithoutTouchingAValueItDoesNotRead) {
    Variant value("caller's");
    // The flag asks for the value, but the property is refused before anything is read, so the
    // null document does no harm and the text stays.
    EXPECT_FALSE(RWCanShowDocumentProp(nullptr, 34, value, true));  // FontBold: fields only
    EXPECT_EQ(value, Variant("caller's"));
    // A document property this time, with the flag off: the answer is true and the value is still
    // untouched.
    EXPECT_TRUE(RWCanShowDocumentProp(nullptr, 33, value, false));  // also a text-field property
    EXPECT_EQ(value, Variant("caller's"));
    EXPECT_TRUE(RWDoesFieldSupportProperty(9, 33));
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(BuiltCatalogue, RowSettersFillTheColumnsInTheirArgumentOrder) {
    // UpdateRowInFieldLookup's flags, in order, are these field kinds.
    const int32_t fieldColumns[] = {1, 2, 3, 6, 4, 5, 7, 8, 9};
    for (int argument = 0; argument < 9; ++argument) {
        // One flag is set per pass. Because exactly one kind must remain afterwards, the call has
        // to clear the column set in the previous pass as well as fill its own.
        bool flags[9] = {};
        flags[argument] = true;
        UpdateRowInFieldLookup(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6],
                               flags[7], flags[8], 59);
        // IdsWhere runs up to 219 here, so the bound on the kind comes first and stops the lookup
        // from being called with a column that does not exist. Without it the single report
        // expected at the end would be drowned.
        EXPECT_EQ(IdsWhere([](int32_t fieldType) {
                      return fieldType <= 9 && RWDoesFieldSupportProperty(fieldType, 59);
                  }),
                  std::set<int32_t>{fieldColumns[argument]});
    }
    // UpdateRowInSubsectionLookup's flags follow a layout's sections from top to bottom.
    const int32_t sectionKinds[] = {8, 6, 4, 1, 2, 0, 3, 5, 7};
    for (int argument = 0; argument < 9; ++argument) {
        bool flags[9] = {};
        flags[argument] = true;
        UpdateRowInSubsectionLookup(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5],
                                    flags[6], flags[7], flags[8], 59);
        // Valid section kinds end at 8, one lower than field kinds, so the bound differs from the
        // one above.
        EXPECT_EQ(IdsWhere([](int32_t kind) {
                      return kind <= 8 && RWDoesSectionSupportProperty(kind, 59);
                  }),
                  std::set<int32_t>{sectionKinds[argument]});
    }
    // Property 220 is one past the last row; the setter reports this instead of writing. It is the
    // only report of the test, which also shows that the eighteen updates before it were accepted.
    UpdateRowInFieldLookup(true, true, true, true, true, true, true, true, true, 220);
    EXPECT_EQ(Reports(), 1u);
}

TEST_F(BuiltCatalogue, EditCommandsMapToTheirProperties) {
    // Commands that stand for no property. They number 81, which leaves 186 of the 267 commands
    // from 0 to 266 with a property.
    const auto unmapped =
        Ids({{0, 8},     10,  {32, 35},   37,  {39, 44}, 47,         50,  {86, 88}, {101, 104},
             {116, 119}, 121, {126, 141}, 148, 149,      {153, 157}, 160, 174,      {182, 186},
             {195, 202}, 215, 216,        219, 229,      {263, 266}});
    // Properties to which no command leads, 35 in all, so 185 of the 220 ids are reachable.
    const auto unreached = Ids({4,
                                24,
                                26,
                                31,
                                46,
                                51,
                                {80, 83},
                                96,
                                {101, 105},
                                112,
                                {116, 121},
                                {152, 159},
                                172,
                                173,
                                176,
                                218});
    // A multiset keeps repeats, so a property reached by two commands can be told from one reached
    // once.
    std::multiset<int32_t> reached;
    // Starts below 0 because the first mapped command, 9, leads to property 0.
    int32_t previous = -1;
    for (int32_t command = 0; command <= 266; ++command) {
        const int32_t property = RWGetPropFromEditCmd(command);
        if (unmapped.count(command)) {
            // 0 is also a real property id, so the result alone cannot tell command 9, which means
            // property 0, from a command without one. That is why the test needs its own list.
            EXPECT_EQ(property, 0) << command;
            continue;
        }
        // Equality is allowed because commands 69 and 70 both lead to property 52.
        EXPECT_GE(property, previous) << command;  // commands and properties rise together
        previous = property;
        reached.insert(property);
    }
    // 186 mapped commands reach 185 different properties, and the one repeat is property 52.
    EXPECT_EQ(reached.size(), 186u);
    EXPECT_EQ(reached.count(52), 2u);  // commands 69 and 70; nothing reaches 51
    EXPECT_EQ(std::set<int32_t>(reached.begin(), reached.end()),
              IdsWhere([&](int32_t id) { return !unreached.count(id); }));

    // Spot checks with plain numbers. Command 177 leads to 139, an id without a display name, and
    // the last row of three shows 0 both as a real property, for 9, and as the answer for no
    // property, for 34 and 266.
    const std::pair<int32_t, int32_t> pairs[] = {{12, 2},  {14, 5},    {262, 219}, {69, 52},
                                                 {70, 52}, {177, 139}, {145, 109}, {83, 65},
                                                 {9, 0},   {34, 0},    {266, 0}};
    for (const auto& [command, property] : pairs) {
        EXPECT_EQ(RWGetPropFromEditCmd(command), property) << command;
    }
    EXPECT_EQ(Reports(), 0u);

    // The host finds the command of a property from the same runs, and the commands it knows by
    // name are the ones that stand for no property.
    for (int32_t id = 0; id < kPropertyCount; ++id) {
        // Goes through all ids, including reserved ones that have no enumerator, by converting the
        // number to the enum.
        const int32_t command = RWEditCommandFor(static_cast<RWPropertyID>(id));
        if (unreached.count(id)) {
            // The reverse lookup answers -1 for no command, since 0 is itself a valid command
            // number.
            EXPECT_EQ(command, -1) << id;
        } else {
            // Checks the round trip instead of a fixed command number, so it holds for property 52
            // whichever of its two commands is returned.
            EXPECT_EQ(RWGetPropFromEditCmd(command), id) << id;
        }
    }
    EXPECT_EQ(RWEditCommandFor(RWPropertyID::BackColor), 12);
    // Of the two commands that lead to GridOverflow, 69 and 70, the reverse lookup must choose the
    // lower.
    EXPECT_EQ(RWEditCommandFor(RWPropertyID::GridOverflow), 69);
    for (const int32_t named : {RWEditCommand::AddSubsectionBefore, RWEditCommand::AlignTops, RWEditCommand::Copy,
                                RWEditCommand::InsertAutoText, RWEditCommand::RemovePanel, RWEditCommand::SelectAll,
                                RWEditCommand::ToggleAllCondFormatting, RWEditCommand::SendToBack}) {
        // A named command found outside this list would also stand for a property, and its number
        // would then have two meanings.
        EXPECT_TRUE(unmapped.count(named)) << named;
    }
}

}  // namespace
}  // namespace rw
