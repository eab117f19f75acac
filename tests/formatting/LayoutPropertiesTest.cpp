/*
 * Checks the properties of a single layout: changes by id, by list and by setter, the widths and
 * page counts worked out from them, and their way through XML, save and reload. The
 * LayoutProperties fixture loads a banded document and then empties the recorded notifications and
 * undo records, so that the tests can count from zero. PageCount builds on it with a small layout
 * made by hand, whose field can be moved at will. Rows marked Special in the property table have
 * rules of their own and are tested one by one.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formatting/CRWLayoutProperties.h"
#include "formatting/CRWLayoutPropertiesFace.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSection.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/CRWPropValues.h"
#include "support/LayoutObjects.h"
#include "layout/LayoutsFixture.h"

namespace rw {
namespace {

using layoutprops::Change;
using layoutprops::Kind;

constexpr int32_t kLayoutPropertyRecord = 15;

// A value of a property's kind that no freshly loaded layout holds.
Variant Fresh(Kind kind) {
    // The value depends on the kind alone, so using it twice on one property gives first a change
    // and then an unchanged value.
    switch (kind) {
        case Kind::Boolean: return Variant(true);
        case Kind::Long: return Variant(int32_t{7});
        case Kind::Double: return Variant(2.25);
        case Kind::Text: return Variant(std::string("Fresh"));
        case Kind::Style: break;  // a layout has none
    }
    return Variant();
}

// The first layout of a banded document on scripted host services, undone and redone through the
// library's own replay.
class LayoutProperties : public test::Layouts {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
        // Drops what was recorded up to the end of loading; the exact counts and lists in the
        // tests depend on this.
        recorder->heard.clear();
        services->manager->pushed.clear();
        services->manager->captions.clear();
    }

    CRWLayoutProperties& Props() { return *LayoutAt(1)->Properties(); }
    RWStatus Change(int32_t id, const Variant& value) {
        Props().ChangeProperty(id, value, errorInfo, status);
        return status;
    }
    std::string XML(CRWLayoutProperties& properties) { return XmlOf(properties); }
    std::string XML() { return XML(Props()); }
    const std::vector<std::shared_ptr<CRWCommand>>& Logged() const { return services->manager->pushed; }
    static int32_t PropertyOf(const test::EventRecorder::Heard& heard) {
        const auto props = QueryInterface<IPropertyIdList>(heard.params->Item("Props").ToObject());
        // Answers -1 unless the notification carries exactly one property, so that one with
        // several cannot pass for a match.
        return props && props->Count() == 1 ? props->Item(1) : -1;
    }
    std::vector<int32_t> HeardProperties() const {
        std::vector<int32_t> ids;
        for (const auto& heard : Heard()) ids.push_back(PropertyOf(heard));
        return ids;
    }
    // Margin and border go on both sides, so each is taken off the page width twice.
    void SetPage(double pageWidth, double margin, int32_t borderStyle) {
        Props().SetPageWidth(pageWidth);
        Props().SetMarginLeft(margin);
        Props().SetMarginRight(margin);
        Props().SetBorderLeftStyle(borderStyle);
        Props().SetBorderRightStyle(borderStyle);
    }

    ScopedUndoReplay libraryReplay{nullptr};
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales");
};

// Every row with the common setter, through ChangeProperty: stored, notified and logged in the
// row's order; the same value again adds nothing; undo puts the element back as it was.
TEST_F(LayoutProperties, EachRowTracksAChangeInItsOrder) {
    size_t loggedAtNotification = 0;
    // The number of records is taken during the notification, which tells whether the record came
    // before or after it.
    recorder->onNotify = [&] { loggedAtNotification = Logged().size(); };
    for (const auto& row : layoutprops::kProperties) {
        // Special rows do not follow the common pattern of one notification and one record for
        // each change.
        if (row.change == Change::Special) continue;
        SCOPED_TRACE(std::string(row.member));
        const std::string before = XML();
        const size_t heard = Heard().size();
        const size_t logged = Logged().size();

        ASSERT_EQ(Change(row.id, Fresh(row.kind)), RWStatus::Done);
        EXPECT_NE(XML(), before);
        ASSERT_EQ(Heard().size(), heard + 1);
        EXPECT_EQ(PropertyOf(Heard().back()), row.id);
        // An UndoNotify row has its record in place by the time observers hear of the change; the
        // other rows here notify first.
        EXPECT_EQ(loggedAtNotification, logged + (row.change == Change::UndoNotify ? 1 : 0));
        ASSERT_EQ(Logged().size(), logged + 1);
        EXPECT_EQ(Logged().back()->CommandType(), kLayoutPropertyRecord);
        EXPECT_EQ(Logged().back()->Params()->Item(kParamProperty).ToLong(), row.id);

        const std::string after = XML();
        // The same value once more must leave both counts where they were.
        Change(row.id, Fresh(row.kind));
        EXPECT_EQ(Heard().size(), heard + 1);
        EXPECT_EQ(Logged().size(), logged + 1);
        UndoLog().Undo(1);
        EXPECT_EQ(XML(), before);
        UndoLog().Redo(1);
        EXPECT_EQ(XML(), after);
    }
}

TEST_F(LayoutProperties, AValueThatDoesNotConvertChangesNothing) {
    const std::string before = XML();
    EXPECT_EQ(Change(81, Variant(std::string("wide"))), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(XML(), before);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(Logged().empty());
    // The same failure through the interface is raised to the caller instead of being given as a
    // status.
    auto face = std::make_shared<CRWLayoutPropertiesFace>(LayoutAt(1)->Properties());
    EXPECT_THROW(face->ChangeProperty(81, Variant(std::string("wide"))), ComError);
    EXPECT_EQ(XML(), before);
}

TEST_F(LayoutProperties, ZoomStaysWithinItsBoundsAndIsNeverChangedById) {
    struct Case {
        double value;
        double expected;
    };
    // Both bounds are allowed values. Anything outside is ignored, not moved to the nearest bound:
    // 0.2 leaves the 4.0 of the case before it, not 0.25.
    for (const Case c : {Case{0.25, 0.25}, Case{4.0, 4.0}, Case{0.2, 4.0}, Case{4.5, 4.0}}) {
        Props().SetZoomFactor(c.value);
        EXPECT_EQ(Props().ZoomFactor(), c.expected) << c.value;
    }
    // Two notifications for four calls, since the refused values raise none.
    EXPECT_THAT(HeardProperties(), testing::ElementsAre(218, 218));
    // By id the call succeeds but has no effect, so the zoom is still 4.0.
    EXPECT_EQ(Change(218, Variant(1.0)), RWStatus::Done);
    EXPECT_EQ(Props().ZoomFactor(), 4.0);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(LayoutProperties, PrintableWidthSubtractsMarginsAndBorderWeights) {
    SetPage(8.5, 0.75, 0);
    // 8.5 less two margins of 0.75 is 7.0; border style 0 takes no room.
    EXPECT_EQ(Props().PrintableWidth(), 7.0);
    SetPage(8.5, 0.75, 5);
    // Style 5 takes 1.5 / 72 on each side and style 7 takes 0.5 / 72, so a higher style number
    // does not mean a wider border.
    EXPECT_DOUBLE_EQ(Props().PrintableWidth(), 7.0 - 3.0 / 72);
    SetPage(8.5, 0.75, 7);
    EXPECT_DOUBLE_EQ(Props().PrintableWidth(), 7.0 - 1.0 / 72);
}

TEST_F(LayoutProperties, WidthGrowsToWholePrintableWidths) {
    SetPage(8.5, 0.75, 0);
    // Starts again from zero, so that the result comes from the required width alone.
    Props().SetWidth(0);
    Props().SetRequiredWidth(10.0);
    // 10.0 is more than one printable width of 7.0, so the width becomes two of them. An exact
    // 7.0, below, needs just one.
    EXPECT_EQ(Props().Width(), 14.0);
    Props().SetWidth(0);
    Props().SetRequiredWidth(7.0);
    EXPECT_EQ(Props().Width(), 7.0);
    // A huge required width is covered at once, not page by page.
    Props().SetWidth(0);
    Props().SetRequiredWidth(7.0e9 + 1);
    // Seven billion and one fills 1000000000 widths and a little of the next, which makes
    // 1000000001. Adding one width at a time would take a billion steps.
    EXPECT_EQ(Props().Width(), 1000000001 * 7.0);
}

TEST_F(LayoutProperties, SettingWidthSetsTheRequiredWidthAndAlwaysNotifies) {
    Props().SetWidth(5.0);
    // An equal width notifies again, so two calls give two notifications, and neither leaves an
    // undo record.
    Props().SetWidth(5.0);
    EXPECT_EQ(Props().RequiredWidth(), 5.0);
    EXPECT_THAT(HeardProperties(), testing::ElementsAre(214, 214));
    EXPECT_TRUE(Logged().empty());
}

TEST_F(LayoutProperties, AnEmptyNameKeepsANameOrGivesTheNextDefaultOne) {
    Props().SetName("Mine");
    const size_t logged = Logged().size();
    // An empty name is ignored while the layout has one.
    Props().SetName("");
    EXPECT_EQ(Props().Name(), "Mine");
    // A difference in case is a change of name: it is stored, and it accounts for the one new
    // record.
    Props().SetName("mine");
    EXPECT_EQ(Props().Name(), "mine");
    EXPECT_EQ(Logged().size(), logged + 1);

    CRWLayoutProperties unnamed;
    // These properties have no name yet, so the empty text makes them take a default one, without
    // a notification or an undo record.
    unnamed.Initialize(*document, *LayoutAt(1), errorInfo, status);
    const size_t heard = Heard().size();
    unnamed.SetName("");
    EXPECT_FALSE(unnamed.Name().empty());
    EXPECT_EQ(Heard().size(), heard);
    EXPECT_EQ(Logged().size(), logged + 1);
}

TEST_F(LayoutProperties, TabColourEqualUnderStyleOneChangesOnlyTheStyleInOneNamedGroup) {
    // Setting the colour it already has is not without effect here: under tab style 1 it switches
    // the style to 0. The record is that of the style, 145, while the group is named after the
    // colour, 144.
    Props().SetTabBackcolor(Props().TabBackcolor());
    EXPECT_EQ(Props().TabBackstyle(), 0);
    EXPECT_THAT(services->manager->captions, testing::ElementsAre(RWGetPropertyName(144)));
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0]->Params()->Item(kParamProperty).ToLong(), 145);
    // The style is 0 by now, so the equal colour changes nothing and adds no record.
    Props().SetTabBackcolor(Props().TabBackcolor());
    EXPECT_EQ(Logged().size(), 1u);
    Props().SetTabBackcolor(255);
    EXPECT_EQ(Props().TabBackcolor(), 255);
    EXPECT_EQ(Logged().back()->Params()->Item(kParamProperty).ToLong(), 144);
    EXPECT_EQ(services->manager->openGroups, 0);
}

TEST_F(LayoutProperties, TheSharedPageHeaderFlagStaysWithOneLayout) {
    // With a single layout in the document the call is ignored without an error.
    Props().SetUseMasterPageHeaderFooter(false);
    EXPECT_TRUE(Props().UseMasterPageHeaderFooter());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(LayoutProperties, ChangesByListAreOneGroupClosedOnEveryPath) {
    auto values = std::make_shared<CRWPropValues>();
    // The first value is stored and kept although the second fails, and the group is closed all
    // the same.
    values->Add(80, Variant(0.5));
    values->Add(81, Variant(std::string("wide")));
    Props().ChangeProperties(values, "", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(Props().MarginBottom(), 0.5);
    EXPECT_THAT(services->manager->captions, testing::ElementsAre("Format Layout"));
    EXPECT_EQ(services->manager->openGroups, 0);
}

TEST_F(LayoutProperties, ThePropertiesElementKeepsItsFourAttributesAndEscapesTheName) {
    CRWLayoutProperties fresh;
    fresh.Initialize(*document, *LayoutAt(1), errorInfo, status);
    // With these values the matching attributes equal their defaults and are left out of the
    // element. What remains are the four attributes that are written even when empty or zero.
    fresh.SetMarginBottom(1.0);
    fresh.SetMarginLeft(1.0);
    fresh.SetMarginRight(1.0);
    fresh.SetMarginTop(1.0);
    fresh.SetZoomFactor(1.0);
    fresh.SetBackColor(16777215);
    fresh.SetScalePagesTall(1);
    fresh.SetScalePagesWide(1);
    fresh.SetScalePercentage(100);
    EXPECT_EQ(XML(fresh), R"(<eP aN="" aPH="0" aPW="0" aPTy="0"/>)");

    Props().SetName("A \"quoted\" <name> & more");
    XMLDOMDocument parsed;
    parsed.Load(XML());
    EXPECT_EQ(parsed.FirstChild().AsElement().GetAttribute("aN").value_or(""), "A \"quoted\" <name> & more");
}

// The edge of the layout's fields against the printable width, on a stand-in layout.
class PageCount : public LayoutProperties {
protected:
    void SetUp() override {
        LayoutProperties::SetUp();
        // Field, subsection and layout are linked before Initialize is given the layout. The page
        // set up below leaves a printable width of 7.0, on which the expected page counts rest.
        subsection->fields->fields.push_back(field);
        layout->subsections->subsections.push_back(subsection);
        properties.Initialize(*document, *layout, errorInfo, status);
        properties.SetPageWidth(8.5);
        properties.SetMarginLeft(0.75);
        properties.SetMarginRight(0.75);
    }
    int32_t PagesForEdge(double left, double width) {
        // The right edge that is measured is the sum of the two, so 10 and 4.5 put it at 14.5.
        field->stub.Set("Left", Variant(left));
        field->stub.Set("Width", Variant(width));
        return properties.MinHorizontalPages();
    }

    std::shared_ptr<test::TestLayout> layout = std::make_shared<test::TestLayout>("L9");
    std::shared_ptr<test::TestSubsection> subsection = std::make_shared<test::TestSubsection>("SS9");
    std::shared_ptr<test::TestField> field = std::make_shared<test::TestField>("F9");
    CRWLayoutProperties properties;
};

TEST_F(PageCount, CountsThePagesTheRightmostEdgeNeeds) {
    struct Case {
        double left;
        double width;
        int32_t pages;
    };
    // An edge at exactly 14 still fits two pages, while 14.5 needs a third. Part of a page counts
    // as a whole one: 10.5 gives 2 and 17.5 gives 3, where rounding a half to even would give 2.
    // The count for 1e12 does not fit in 32 bits and comes out as 0.
    for (const Case c : {Case{0, 0, 1}, Case{7, 7, 2}, Case{10, 4.5, 3}, Case{0, 10.5, 2}, Case{0, 17.5, 3},
                         Case{0, 1e12, 0}}) {
        EXPECT_EQ(PagesForEdge(c.left, c.width), c.pages) << c.left + c.width;
    }
    // Fields that cannot be gone through give 0 as well, not the 1 of an empty layout.
    subsection->fields->iteratorFails = true;
    EXPECT_EQ(properties.MinHorizontalPages(), 0);
}

TEST_F(PageCount, NoPrintableWidthNeverHangsNorZeroesTheWidth) {
    // The printable width is now 1.0 less 1.5, which is negative and of no use for dividing. One
    // page is the answer, whatever the edge.
    properties.SetPageWidth(1.0);  // less than the margins
    EXPECT_EQ(PagesForEdge(0, 20), 1);
    properties.SetWidth(3.0);
    // No number of such widths could cover 10.0, so the width stays as it was.
    properties.SetRequiredWidth(10.0);
    EXPECT_EQ(properties.Width(), 3.0);
}

class FailingResetLayout : public test::TestLayout {
public:
    using TestLayout::TestLayout;
    // The base version runs first and the failure is put on top of its result, so the call is made
    // in full before it is reported as failed.
    void Reset(ErrorInfoPtr& errorInfo, RWStatus& status) override {
        TestLayout::Reset(errorInfo, status);
        if (failing) {
            errorInfo = std::make_shared<ErrorInfo>(5, "no rebuild", "test", 0, "");
            status = RWStatus::Failed;
        }
    }
    bool failing = true;
};

TEST_F(PageCount, AFailedRebuildKeepsTheSharedPageHeaderFlag) {
    auto second = std::make_shared<FailingResetLayout>("L10");
    // The flag cannot be turned off in a document with one layout, so a second one is added first.
    document->Storage()->Add1(second, document->Layouts()->ID(), errorInfo, status);
    ASSERT_EQ(document->Layouts()->Count(), 2);
    CRWLayoutProperties flagged;
    flagged.Initialize(*document, *second, errorInfo, status);
    // Removes what adding the layout and setting up its properties may have recorded.
    recorder->heard.clear();
    services->manager->pushed.clear();
    flagged.SetUseMasterPageHeaderFooter(false);
    EXPECT_TRUE(flagged.UseMasterPageHeaderFooter());
    // The second layout has been reset twice by now, yet the flag is as before and nothing was
    // logged.
    EXPECT_EQ(second->resets, 2);
    EXPECT_TRUE(Logged().empty());
    second->failing = false;
    flagged.SetUseMasterPageHeaderFooter(false);
    EXPECT_FALSE(flagged.UseMasterPageHeaderFooter());
    EXPECT_EQ(Logged().size(), 1u);
    EXPECT_THAT(HeardProperties(), testing::ElementsAre(192));
    // An observer that fails does not keep the change from its undo record.
    recorder->onNotify = [] { throw RWError(1003, "the observer broke"); };
    flagged.SetUseMasterPageHeaderFooter(true);
    EXPECT_TRUE(flagged.UseMasterPageHeaderFooter());
    EXPECT_EQ(Logged().size(), 2u);
}

// The page setup and zoom of a one-layout document survive a save and a reload; the tab colours
// are not kept. (Its border and background sets are the document's own, which the document
// writes with its own values.)
TEST_F(LayoutProperties, SavedPageSetupComesBack) {
    using layoutprops::Set;
    for (const auto& row : layoutprops::kProperties) {
        // Rows of the other sets are passed over because they would not come back with these
        // values.
        if (row.set != Set::Page && row.set != Set::General) continue;
        ASSERT_EQ(Change(row.id, Fresh(row.kind)), RWStatus::Done) << row.member;
    }
    // Zoom cannot be changed by id, so the loop does not reach it.
    Props().SetZoomFactor(1.5);
    // Taken before the tab colour is changed, because the reloaded layout is compared with this
    // text and the colour is not kept.
    const std::string saved = XML();
    Props().SetTabBackcolor(255);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(XmlOf(*LayoutAt(*again, 1)->Properties()), saved);
    EXPECT_EQ(LayoutAt(*again, 1)->Properties()->TabBackcolor(), 16777215);
}

// In a document of several layouts each layout keeps its own page setup, in its own node.
TEST_F(LayoutProperties, EachLayoutOfSeveralKeepsItsOwnPropertiesThroughSaveAndReload) {
    auto split = builder.AddBandedDefinition("Two layouts");
    // The stored definition is split before it is loaded, so that the document finds two layouts
    // in it.
    SplitIntoTwoLayouts(*split.definition);
    auto two = Reloaded(split.definition);
    ASSERT_TRUE(two);
    auto& first = *LayoutAt(*two, 1)->Properties();
    for (const auto& row : layoutprops::kProperties) {
        if (row.set != layoutprops::Set::Page && row.set != layoutprops::Set::General) continue;
        first.ChangeProperty(row.id, Fresh(row.kind), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << row.member;
    }
    auto& second = *LayoutAt(*two, 2)->Properties();
    // One margin is enough to tell the second layout from the first, so properties saved to the
    // wrong node would show in the comparison.
    second.SetMarginLeft(1.25);
    const std::string firstSaved = XmlOf(first);
    const std::string secondSaved = XmlOf(second);
    two->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Both layouts are read from a new document and not from the one that was saved, whose members
    // would match in any case.
    auto again = Reloaded(split.definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(XmlOf(*LayoutAt(*again, 1)->Properties()), firstSaved);
    EXPECT_EQ(XmlOf(*LayoutAt(*again, 2)->Properties()), secondSaved);
}

}  // namespace
}  // namespace rw
