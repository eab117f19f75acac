/*
 * Feeds widget catalogue XML to CRWWidgets, as text through Parse and as widgets.xml on disk
 * through Initialize, and checks the two lists that come out: list 0, and list 1, where the
 * entries with scope 111 land. Both routes report through a status, which the helpers compare
 * before handing back the catalogue for lookups by list and position. Positions count from 1 after
 * sorting, so an index used below depends on the titles in its XML. The disk tests share a fixture
 * that makes a temporary folder and points a setting at it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/CRWDocument.h"
#include "fields/gridgraph/CRWWidget.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "reportwriting/RWError.h"
#include <functional>
#include "reportwriting/IZEPRWWidget.h"
#include "reportwriting/IZEPRWWidgets.h"
#include "support/ScopedSetting.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

// The status starts as Failed, so a Parse that never writes it cannot pass for Done. The catalogue
// comes back even when the status check fails, since EXPECT_EQ does not stop the test.
std::shared_ptr<CRWWidgets> Parsed(const std::string& text, RWStatus expected = RWStatus::Done) {
    auto widgets = std::make_shared<CRWWidgets>();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    widgets->Parse(text, errorInfo, status);
    EXPECT_EQ(status, expected) << text;
    return widgets;
}

std::string Catalogue(const std::string& entries) { return "<widgets>" + entries + "</widgets>"; }

Texts IDs(const CRWWidgets& widgets, int32_t list) {
    Texts ids;
    for (int32_t i = 1; i <= widgets.Count(list); ++i) ids.push_back(widgets.Widget(list, i)->ID());
    return ids;
}

TEST(WidgetCatalogue, ListsEntriesByScopeFirstIDWinsWithoutCaseSortedByTitle) {
    const auto widgets = Parsed(Catalogue(
        R"(<widget id="b" title="beta"/><group><widget id="A1" title="Alpha"/></group>)"
        R"(<widget id="a2" title="alpha"/><widget id="B" title="first" scope="52"/>)"
        R"(<widget title="no id"/><widget id="Plain" scope="7"/><widget id="Both" scope="111"/>)"
        R"(<widget id="both" title="zz"/><widget id="SEL" scope="111" title="a"/>)"));
    // Titles compare without case: Alpha and alpha tie and keep their file order, then beta,
    // Plain, zz. B is dropped as a repeat of b, and the entry without an ID is dropped too.
    EXPECT_EQ(IDs(*widgets, 0), (Texts{"A1", "a2", "b", "Plain", "both"}));
    // Repeats are judged within one list, so Both here and both in list 0 coexist. Comparing with
    // case would put Both before the title "a".
    EXPECT_EQ(IDs(*widgets, 1), (Texts{"SEL", "Both"}));
    EXPECT_EQ(widgets->Widget(0, 4)->Title(), "Plain");  // no title: listed under its ID
}

TEST(WidgetCatalogue, ReadsEveryAttributeWithItsConversionAndDefaults) {
    const auto widgets = Parsed(Catalogue(
        R"(<widget id="w" Title="ignored" titleDESCId="x" fqcn="com.veldantrix.flex.viewer.HeatMapViewer")"
        R"( isApp="TRUE" minSecondaryProviders="1" maxSecondaryProviders="3" defaultDHTMLStyle="no"/>)"
        R"(<widget id="v" fqcn="com.veldantrix.flex.viewer.HeatMapViewer" rslPath="own.swf" isApp="0")"
        R"( defaultDHTMLStyle="5" titleDESCId="10825"/>)"));
    // The entry v is titled Gauge and sorts ahead of w, hence position 2 here. The ASSERT stops
    // the test if that order changes, as the later checks would then read the wrong entry.
    const auto w = widgets->Widget(0, 2);
    ASSERT_EQ(w->ID(), "w");
    // Attribute names are matched with case: Title is not title, so the ID stands in.
    EXPECT_EQ(w->Title(), "w");
    // A titleDESCId that is no number gives -1 and the parse still succeeds, unlike a bad scope or
    // provider count.
    EXPECT_EQ(w->TitleDESCId(), -1);
    // Without an rslPath the path is derived from the last part of fqcn, HeatMapViewer becoming
    // HeatMapWidget.swf. The entry v shows that an explicit rslPath wins.
    EXPECT_EQ(w->RslPath(), "../swf/HeatMapWidget.swf");
    EXPECT_TRUE(w->IsApp());
    EXPECT_EQ(w->MinSecondaryProviders(), 1);
    EXPECT_EQ(w->MaxSecondaryProviders(), 3);
    EXPECT_EQ(w->DefaultDHTMLStyle(), 2);
    const auto v = widgets->Widget(0, 1);
    EXPECT_EQ(v->RslPath(), "own.swf");
    EXPECT_FALSE(v->IsApp());
    EXPECT_EQ(v->DefaultDHTMLStyle(), 5);
    EXPECT_EQ(v->Title(), "Gauge");  // the message text of its title resource
    EXPECT_TRUE(widgets->SupportsSecondaryProviders());
}

TEST(WidgetCatalogue, SecondaryProvidersCountOnlyForGridGraphWidgets) {
    EXPECT_FALSE(Parsed(Catalogue(R"(<widget id="a" maxSecondaryProviders="0"/>)"))->SupportsSecondaryProviders());
    // The maximum of 3 sits on an entry of list 1, and the entry in list 0 states none, so the
    // answer stays false.
    EXPECT_FALSE(Parsed(Catalogue(R"(<widget id="a"/><widget id="s" scope="111" maxSecondaryProviders="3"/>)"))
                     ->SupportsSecondaryProviders());
}

TEST(WidgetCatalogue, MalformedAttributeFailsWhileUnparsableTextLeavesBothListsAbsent) {
    // The four cases are letters for a number, a number with a trailing letter, one beyond the
    // 32-bit range, and a word that is no boolean.
    for (const char* bad : {R"(scope="x")", R"(minSecondaryProviders="1e")", R"(maxSecondaryProviders="99999999999")",
                            R"(isApp="maybe")"}) {
        Parsed(Catalogue(std::string("<widget id=\"a\" ") + bad + "/>"), RWStatus::Failed);
    }
    // Text that is not well-formed XML still reports Done, the status Parsed expects by default.
    // Item answers null here, whereas the host face raises an error.
    for (const char* text : {"", "<widgets>", "not xml"}) {
        const auto widgets = Parsed(text);
        EXPECT_EQ(widgets->Count(0), 0);
        EXPECT_EQ(widgets->Count(1), 0);
        EXPECT_EQ(widgets->Item(0, 1), nullptr);
    }
}

TEST(WidgetCatalogue, HostCallsOutsideTheListsRaiseNine) {
    const auto widgets = Parsed(Catalogue(R"(<widget id="a" title="T" maxSecondaryProviders="2"/>)"));
    const auto face = widgets->Face();
    EXPECT_EQ(face, widgets->Face());
    EXPECT_EQ(face->Count(0), 1);
    const auto item = face->Item(0, 1);
    EXPECT_EQ(item->ID(), "a");
    EXPECT_EQ(item->Title(), "T");
    EXPECT_EQ(item->MaxSecondaryProviders(), 2);
    EXPECT_EQ(item->MinSecondaryProviders(), 0);
    // With one entry in list 0, the calls step just past both ends: lists 2 and -1, a bad list for
    // Item, then positions 0 and 2.
    for (const auto& call : std::vector<std::function<void()>>{[&] { face->Count(2); }, [&] { face->Count(-1); },
                                                               [&] { face->Item(2, 1); }, [&] { face->Item(0, 0); },
                                                               [&] { face->Item(0, 2); }}) {
        try {
            call();
            // Reached when the call returns normally; without it a call that raises nothing would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ComError& error) {
            EXPECT_EQ(error.Number(), errors::SubscriptOutOfRange);
        }
    }
}

class WidgetFile : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // Opening the stream truncates the file, so a second Write replaces the first. The temporary
    // stream closes at the end of the statement, before Initialize reads.
    void Write(const std::string& text) { std::ofstream(folder_ / "widgets.xml") << text; }
    std::shared_ptr<CRWWidgets> Initialized(RWStatus expected = RWStatus::Done) {
        auto widgets = std::make_shared<CRWWidgets>();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        widgets->Initialize(*document_, errorInfo, status);
        EXPECT_EQ(status, expected);
        return widgets;
    }

    std::shared_ptr<CRWDocument> document_ = CRWDocument::Create();
    // Must be declared before setting_, whose initializer reads it. The process id keeps parallel
    // runs apart; tests in one process share the name, so TearDown has to empty it.
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("rw-widgets-" + std::to_string(::getpid()));
    test::ScopedSetting setting_{"RW_COMMON_FILES_PATH", folder_.string()};
};

TEST_F(WidgetFile, MissingFileGivesTheBuiltInEightEntries) {
    const auto widgets = Initialized();
    ASSERT_EQ(widgets->Count(0), 8);
    EXPECT_EQ(widgets->Count(1), 0);
    EXPECT_EQ(IDs(*widgets, 0), (Texts{"Cylinder", "DrillingBubble", "Gauge", "GaugeContainer", "HeatMap",
                                       "StackedGraph", "Thermometer", "TimeSeries"}));
    // HeatMap is fifth in the sorted list checked above.
    const auto heatMap = widgets->Widget(0, 5);
    EXPECT_EQ(heatMap->RslPath(), "../swf/HeatMapWidget.swf");
    EXPECT_EQ(heatMap->Fqcn(), "com.veldantrix.flex.viewer.HeatMapViewer");
    EXPECT_FALSE(widgets->SupportsSecondaryProviders());
}

TEST_F(WidgetFile, PresentFileIsTakenAsItStandsWithoutTheBuiltInCatalogue) {
    Write("<widgets/>");
    // The built-in entries stand in for a missing file, not for an empty one: the count is 0
    // rather than 8.
    EXPECT_EQ(Initialized()->Count(0), 0);
    Write("<widgets>\n  <widget\n    id=\"Own\"\n    title=\"Own widget\"\n  />\n</widgets>\n");
    EXPECT_EQ(IDs(*Initialized(), 0), (Texts{"Own"}));
    Write("<widgets><widget id=\"Bad\" scope=\"letters\"/></widgets>");
    Initialized(RWStatus::Failed);
}

TEST_F(WidgetFile, FolderFromThePreferencesFileAndUnreadableSettingGivesAnEmptyCatalogue) {
    Write("<widgets><widget id=\"FromPreferences\"/></widgets>");
    const auto preferences = folder_ / "preferences.txt";
    // The value is written with a space after the equals sign and must still lead to the folder.
    std::ofstream(preferences) << "# designer\nCommonFilesPath= " << folder_.string() << "\n";
    {
        test::ScopedSetting noVariable("RW_COMMON_FILES_PATH", "");
        test::ScopedSetting file("RW_PREFERENCES_FILE", preferences.string());
        EXPECT_EQ(IDs(*Initialized(), 0), (Texts{"FromPreferences"}));
        // Set after the first check, because it hides the readable preferences file. No folder can
        // be found now, and the result is an empty catalogue with status Done, not the eight
        // built-in entries.
        test::ScopedSetting missing("RW_PREFERENCES_FILE", (folder_ / "none.txt").string());
        const auto widgets = Initialized();
        EXPECT_EQ(widgets->Count(0), 0);
        EXPECT_EQ(widgets->Item(0, 1), nullptr);
    }
}

}  // namespace
}  // namespace rw
