/*
 * Checks how a section stores its visible and expanded flags, derives its name and rendering
 * direction, passes through XML and server nodes, and leaves the object registry after teardown. A
 * typical case builds sections through the Bands fixture, calls Forget to drop the undo records
 * and events the setup caused, makes one change and then reads what was logged. Undo records land
 * in services->manager->pushed, events in recorder->heard and layout resets in a counter, so the
 * order of setup, Forget and change decides what the expectations count.
 */
#include <gtest/gtest.h>

#include "layout/BandsFixture.h"
#include "properties/modRWPropSets.h"

namespace rw::test {
namespace {

constexpr int32_t kSectionPropEvent = 12;

class SectionFlags : public Bands {};

// The layout's own page header reads its flags through the document's shared one and writes them
// there too. The undo record and the event therefore carry the shared section's ID, although the
// setter was called on the layout's section.
TEST_F(SectionFlags, ALayoutPageHeaderShowsAndChangesTheDocumentsOwn) {
    const auto shared = document->PageHeader();
    auto own = AddSection(RWSectionType::PageHeader, layout->ID(), nullptr);
    shared->SetVisible(true);
    shared->SetExpanded(true);
    // Drops what the two setters above logged, so the single record and single event expected
    // below belong to own->SetExpanded alone.
    Forget();
    EXPECT_FALSE(own->IsShared());
    EXPECT_TRUE(shared->IsShared());
    EXPECT_TRUE(own->Visible());
    EXPECT_TRUE(own->Expanded());

    own->SetExpanded(false);
    ASSERT_EQ(services->manager->pushed.size(), 1u);
    auto& params = *services->manager->pushed[0]->Params();
    EXPECT_EQ(params.Item("PARAM_SECTIONID").ToString(), shared->ID());
    EXPECT_EQ(params.Item("PARAM_PROPERTY").ToLong(), 32);
    ASSERT_EQ(HeardIds(), std::vector<int32_t>{kSectionPropEvent});
    EXPECT_EQ(recorder->heard[0].params->Item("ID").ToString(), shared->ID());
    EXPECT_FALSE(shared->Expanded());
    // The layout's own flag is written only by loading.
    EXPECT_EQ(XmlOf(*own), "<eSe aID=\"" + own->ID() + "\" aS=\"6\"><eP aE=\"False\" aV=\"False\"/></eSe>");
}

TEST_F(SectionFlags, SettingAFlagToItsValueChangesNothing) {
    auto detail = DetailWith(1);
    // Puts the flag at a known value first, so that the same call after Forget is a true repeat.
    // The expanded flag needs no such step, because it is set to whatever it reads.
    detail->SetVisible(true);
    Forget();
    const int resets = layout->resets;
    detail->SetVisible(true);
    detail->SetExpanded(detail->Expanded());
    EXPECT_TRUE(services->manager->pushed.empty());
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_EQ(layout->resets, resets);
}

TEST_F(SectionFlags, HidingASectionResetsTheLayoutAndGivesUpItsSelectedStrip) {
    auto detail = DetailWith(2);
    auto other = DetailWith(1);
    detail->SetVisible(true);
    layout->selection->SelectSubsection(Strip(*other, 1));
    detail->SetVisible(false);
    // The selected strip belongs to the other section, so hiding this one must not clear the
    // selection.
    EXPECT_EQ(layout->selection->mode, RWSelectionMode::Subsection);  // a strip elsewhere stays

    // The section has to be visible again before the second half: setting a flag to the value it
    // already has resets nothing. The reset count is read after this call, so the expected rise of
    // one comes from the hiding.
    detail->SetVisible(true);
    layout->selection->SelectSubsection(Strip(*detail, 2));
    const int resets = layout->resets;
    detail->SetVisible(false);
    EXPECT_EQ(layout->resets, resets + 1);
    EXPECT_EQ(layout->selection->mode, RWSelectionMode::None);
}

TEST_F(SectionFlags, ChangePropertySetsOnlyItsTwoFlags) {
    auto detail = DetailWith(1);
    const std::string before = XmlOf(*detail);
    // Id 57 sets a strip's height. A section answers Done for it and leaves its XML as it was, so
    // an id it does not handle is no error.
    detail->ChangeProperty(57, Variant(2.0), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(XmlOf(*detail), before);
    detail->ChangeProperty(196, Variant(false), errorInfo, status);
    EXPECT_FALSE(detail->Visible());
    // Id 32 is the expanded flag, the same id the undo record carries. The text converts to no
    // truth value, so the change fails.
    detail->ChangeProperty(32, Variant("maybe"), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
}

// The direction comes from the section's owner: a detail follows the body, a group header its
// level. The report header stays false even while the body renders horizontally.
TEST_F(SectionFlags, RenderHorizontallyFollowsTheBodyOrTheLevel) {
    auto detail = DetailWith(1);
    auto report = AddSection(RWSectionType::ReportHeader, layout->ID(), nullptr);
    body->renderHorizontally = true;
    EXPECT_TRUE(detail->RenderHorizontally());
    EXPECT_FALSE(report->RenderHorizontally());
    auto level = std::make_shared<TestGroup>("G1");
    level->renderHorizontally = true;
    // The level is registered before the header is added, since the header is tied to it by the
    // level's ID alone and Group() has to lead back to this object.
    Register(level, layout->ID());
    auto header = AddSection(RWSectionType::GroupHeader, level->ID(), nullptr);
    EXPECT_TRUE(header->RenderHorizontally());
    EXPECT_EQ(header->Group(), level);
}

class SectionNames : public Bands {};

// Names are worked out when asked for, not stored: the same section objects answer differently
// once the detail is shown or a second layout is registered.
TEST_F(SectionNames, FollowTheLevelTheBodyAndTheNumberOfLayouts) {
    auto level = std::make_shared<TestGroup>("G1");
    Register(level, layout->ID());
    EXPECT_EQ(AddSection(RWSectionType::GroupFooter, level->ID(), nullptr)->Name(), "Group G1 Group Footer");

    auto header = AddSection(RWSectionType::DetailHeader, body->ID(), nullptr);
    auto detail = AddSection(RWSectionType::Detail, body->ID(), nullptr);
    auto footer = AddSection(RWSectionType::DetailFooter, body->ID(), nullptr);
    EXPECT_EQ(header->Name(), "Body");  // detail and footer hidden
    detail->SetVisible(true);
    EXPECT_EQ(header->Name(), "Detail Header");

    auto reportHeader = AddSection(RWSectionType::ReportHeader, layout->ID(), nullptr);
    EXPECT_EQ(document->PageFooter()->Name(), "Page Footer");
    EXPECT_EQ(reportHeader->Name(), "Report Header");
    // With two layouts the document's footer serves both and says so, and the report header is
    // named after its layout instead.
    Register(std::make_shared<TestLayout>("L2"), document->Layouts()->ID());
    EXPECT_EQ(document->PageFooter()->Name(), "Page Footer (All Layouts)");
    EXPECT_EQ(reportHeader->Name(), "Layout Header");
    EXPECT_EQ(AddSection(RWSectionType::ReportFooter, layout->ID(), nullptr)->Name(), "Layout Footer");
}

class SectionXML : public Bands {};

TEST_F(SectionXML, WritesStoredFlagsAndStripsAndReadsThemBack) {
    auto detail = DetailWith(2);
    detail->SetVisible(true);
    detail->SetExpanded(true);
    const std::string xml = XmlOf(*detail);
    // Flags that are true leave no attribute, so the properties element is empty here, while a
    // false flag is written as aE or aV. The text is cut before the strips, which the whole
    // comparison at the end covers.
    EXPECT_EQ(xml.substr(0, xml.find("<eSus")), "<eSe aID=\"" + detail->ID() + "\" aS=\"2\"><eP/>");

    // Read into a fresh section, once the strips are gone from the registry.
    detail->Terminate(TerminateMode::SubsectionRemoved);
    auto copy = std::make_shared<CRWSection>();
    copy->Construct(*document, detail->ID(), RWSectionType::Detail, errorInfo, status);
    Register(copy, body->ID());
    copy->SetCOMKey(detail->COMKey());
    XMLDOMDocument parsed;
    copy->LoadFromXML(Parse(parsed, xml), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Equal text includes the IDs, so the copy's strips were registered under the IDs of the old
    // ones. That works because those were terminated first; an ID still registered makes the load
    // fail.
    EXPECT_EQ(XmlOf(*copy), xml);
}

TEST_F(SectionXML, AMalformedElementRegistersNothing) {
    auto detail = DetailWith(1);
    auto empty = AddSection(RWSectionType::Detail, body->ID(), nullptr);
    empty->SetCOMKey(detail->COMKey());
    const std::string taken = XmlOf(*detail);  // its strip's ID is registered
    // The three elements fail for different reasons: a strip ID already in use, a flag that is
    // neither True nor False, and a missing strips element. The section's XML must be unchanged
    // after each, so a failed load leaves nothing half read.
    for (const std::string& text : {taken, std::string("<eSe><eP aE=\"sometimes\"/><eSus/></eSe>"),
                                    std::string("<eSe><eP/></eSe>")}) {
        const std::string before = XmlOf(*empty);
        XMLDOMDocument parsed;
        empty->LoadFromXML(Parse(parsed, text), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed) << text;
        EXPECT_EQ(XmlOf(*empty), before) << text;
    }
}

TEST_F(SectionXML, SaveWritesVisibilityIntoTheNodeAndLoadReadsIt) {
    auto detail = DetailWith(1);
    detail->SetVisible(false);
    detail->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // A second section built on the node just saved: its visibility has to come from what Save
    // wrote, and its strips must carry the same server keys as the first section's.
    auto again = AddSection(RWSectionType::Detail, body->ID(), NodeOf(*detail));
    EXPECT_FALSE(again->Visible());
    EXPECT_EQ(StripKeys(*again), StripKeys(*detail));
}

TEST_F(SectionXML, ALayoutPageSectionSavesTheVisibilityItShows) {
    const auto shared = document->PageHeader();
    auto own = AddSection(RWSectionType::PageHeader, layout->ID(), banded.pageHeader.Node()->Parent());
    shared->SetVisible(false);
    own->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    Variant visible;
    // The fallback passed is true, so a false result shows that Save stored the shared section's
    // visibility. A value left out would read as true.
    RWGetPropertyValueByIndex(QueryInterface<IServerObject>(banded.pageHeader.Node()->Parent()->Format()), propset::AppearanceId, 2,
                              Variant(true), visible, false);
    EXPECT_FALSE(visible.ToBool());
}

// The strips of a section written in one walk settle the section's expanded flag once: each
// reads as it does written alone (a layout's own page section carries its twin's flag, the
// document's shared one none).
TEST_F(SectionXML, StripsWrittenInOneWalkReadAsEachWrittenAlone) {
    const auto shared = document->PageHeader();
    auto own = AddSection(RWSectionType::PageHeader, layout->ID(), banded.pageHeader.Node()->Parent());
    shared->SetExpanded(false);
    auto detail = DetailWith(3);
    detail->SetExpanded(false);
    for (const auto& section : {own, shared, detail}) {
        const auto strips = section->Subsections();
        // The expected text is put together by hand from strips written one at a time; the strip
        // index counts from 1.
        std::string alone = "<eSus aID=\"" + strips->ID() + "\">";
        for (int32_t index = 1; index <= strips->Count(); ++index) alone += XmlOf(*Strip(*section, index));
        alone += "</eSus>";
        EXPECT_EQ(XmlOf(*strips), alone);
    }
    // The comparison above would also hold if both ways of writing lost the flag, so these two
    // searches pin where it appears and where it does not.
    EXPECT_NE(XmlOf(*own->Subsections()).find(" aE=\"False\""), std::string::npos);
    EXPECT_EQ(XmlOf(*shared->Subsections()).find(" aE="), std::string::npos);
}

class SectionTeardown : public Bands {};

TEST_F(SectionTeardown, EachModeLeavesTheRegistryAsItSays) {
    struct Case {
        TerminateMode mode;
        bool sectionStays;
        bool collectionStays;
        bool stripsStay;
    };
    // ContentsOnly keeps everything registered, WholeDocument drops just the strip collection, and
    // Layout drops the section, its collection and its strips.
    for (const Case& teardown : {Case{TerminateMode::ContentsOnly, true, true, true},
                                 Case{TerminateMode::WholeDocument, true, false, true},
                                 Case{TerminateMode::Layout, false, false, false}}) {
        auto detail = DetailWith(2);
        // The IDs are taken before Terminate, as the registry is asked for them once the objects
        // may have left it. Every round builds a new detail for the same reason.
        const std::string collection = detail->Subsections()->ID();
        const auto strips = StripIDs(*detail);
        detail->Terminate(teardown.mode);
        const auto registered = [&](const std::string& id) { return Storage().GetObject(id) != nullptr; };
        EXPECT_EQ(registered(detail->ID()), teardown.sectionStays);
        EXPECT_EQ(registered(collection), teardown.collectionStays);
        EXPECT_EQ(registered(strips[0]), teardown.stripsStay);
    }
}

}  // namespace
}  // namespace rw::test
