/*
 * Pins down the shared helpers that compare doubles, convert ruler units, shade borders, rank
 * subsections, build captions and macros, and map field types. Beside each result the tests look
 * at what the runtime's reporter has recorded: quiet helpers must leave it empty, failing ones
 * must add a record, so a count depends on the calls made earlier in the same test. The ranking
 * tests share one layout with three group levels, from which their subsections take their groups.
 * The cast tests bring small field classes of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/DocumentParts.h"
#include "support/LayoutObjects.h"
#include "support/ReportingRuntime.h"
#include "support/RecordingLogger.h"

namespace rw {
namespace {

using testing::ElementsAre;

using CommonHelpers = test::ReportingRuntime;

TEST_F(CommonHelpers, DoublesCompareByTheirTextCutSixPlacesAfterThePoint) {
    struct Case {
        double a, b;
        int32_t result;
    };
    // Both values are cut to a text and the texts are compared, so numbers equal after the cut can
    // still differ: 0.1000001 becomes "0.100000", which is longer than "0.1" and ranks above it.
    // 1.2345678 and 1.2345671 both become 1.234567 and are level.
    const Case cases[] = {
        {1.2345678, 1.2345671, 0},
        {0.1000001, 0.1, 1},
        {0.9999999, 1.0, -1},
        {2.0, 2.0, 0},
        {-1.2345678, -1.2345671, 0},
        {3.0, 2.9999999, 1},
        {1.2345678e-5, 1.2345671e-5, 0},
        {1.2345678e-5, 1.2345679e-9, 1},  // the exponent is not cut away
        {1.2345679e-9, 1.2345678e-5, -1},
        {56.0, 56.0000001, -1},  // "56" against "56.000000": a cut, not a rounding
        {0.1, 0.1, 0},
        {0.0, -0.0, 0},  // of other bits, yet -0 writes as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RWCompareDoubles(c.a, c.b), c.result) << c.a << " against " << c.b;
    }
    EXPECT_EQ(CompareDoubles(1.25, 1.21, 1), 0);
    EXPECT_EQ(CompareDoubles(1.25, 1.21, 2), 1);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(CommonHelpers, NumbersThatAreNotFiniteCompareWithoutAText) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // A NaN gives -1 on either side, so swapping the arguments does not change the sign here as it
    // does for ordinary numbers.
    EXPECT_EQ(RWCompareDoubles(nan, 1.0), -1);  // not a number: never greater
    EXPECT_EQ(RWCompareDoubles(1.0, nan), -1);
    EXPECT_EQ(RWCompareDoubles(inf, inf), 0);
    EXPECT_EQ(RWCompareDoubles(inf, 56.0), 1);
    EXPECT_EQ(RWCompareDoubles(-inf, 56.0), -1);
    EXPECT_TRUE(reporter->Records().empty());
    EXPECT_EQ(CompareDoubles(1.0, 2.0, -1), 0);  // a negative number of places is reported
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "CompareDoubles");
}

TEST_F(CommonHelpers, RulerUnitConversion) {
    const auto document = CRWDocument::Create();
    // A document without properties converts as inches, quietly.
    EXPECT_DOUBLE_EQ(RWConvertToInches(document, 2.54), 2.54);
    EXPECT_DOUBLE_EQ(RWConvertFromInches(nullptr, 3.0), 3.0);

    const auto properties = std::make_shared<test::TestDocumentProperties>();
    test::DocumentPeer::SetProperties(*document, properties);
    properties->SetRulerMode(1);  // centimetres
    EXPECT_DOUBLE_EQ(RWConvertToInches(document, 2.54), 1.0);
    EXPECT_DOUBLE_EQ(RWConvertFromInches(document, 1.0), 2.54);
    properties->SetRulerMode(0);
    EXPECT_DOUBLE_EQ(RWConvertToInches(document, 2.54), 2.54);
    EXPECT_DOUBLE_EQ(RWConvertFromInches(document, 2.54), 2.54);
    properties->SetRulerMode(2);
    EXPECT_DOUBLE_EQ(RWConvertToInches(document, 2.54), 0.0);
    // The mode is still 2, which gave 0.0 just above, so 2.54 shows that a ruler mode that cannot
    // be read falls back to inches. The last check shows that this happens without a report.
    properties->stub.Fail("RulerMode");
    EXPECT_DOUBLE_EQ(RWConvertToInches(document, 2.54), 2.54);
    EXPECT_TRUE(reporter->Records().empty());
}

// Packs red into the lowest byte, then green, then blue: Rgb(255, 102, 102) is 255 + 26112 +
// 6684672 = 6711039. Each part must lie in 0 to 255, or its bits run into the next one.
int32_t Rgb(int32_t red, int32_t green, int32_t blue) { return red | green << 8 | blue << 16; }

TEST_F(CommonHelpers, ThreeDimensionalBorderColours) {
    struct Case {
        int32_t base;
        int32_t highlight;
        int32_t shadow;
    };
    // In the white row each 255 becomes 230 as highlight and 102 as shadow, which fits nine tenths
    // (229.5, rounded to the even 230) and four tenths. Black cannot be scaled down, so both of
    // its colours are lighter than the base.
    const Case cases[] = {
        {Rgb(0, 0, 0), Rgb(102, 102, 102), Rgb(30, 30, 30)},
        {Rgb(255, 255, 255), Rgb(230, 230, 230), Rgb(102, 102, 102)},
        {Rgb(255, 0, 0), Rgb(255, 102, 102), Rgb(102, 0, 0)},
        {Rgb(5, 255, 255), Rgb(4, 230, 230), Rgb(2, 102, 102)},  // 4.5 rounds to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        int32_t bottom = -1, left = -1, right = -1, top = -1;
        RWGet3DBorders(c.base, 1, bottom, left, right, top);
        EXPECT_THAT((std::vector<int32_t>{top, left, bottom, right}),
                    ElementsAre(c.highlight, c.highlight, c.shadow, c.shadow));
        RWGet3DBorders(c.base, 2, bottom, left, right, top);
        EXPECT_THAT((std::vector<int32_t>{top, left, bottom, right}),
                    ElementsAre(c.shadow, c.shadow, c.highlight, c.highlight));
    }
    // Four different starting values show that such an effect neither writes a side nor mixes two
    // of them up.
    for (int32_t effect : {0, 3, -1}) {
        int32_t bottom = 1, left = 2, right = 3, top = 4;
        RWGet3DBorders(Rgb(0, 0, 0), effect, bottom, left, right, top);
        EXPECT_THAT((std::vector<int32_t>{bottom, left, right, top}), ElementsAre(1, 2, 3, 4));
    }
}

// A layout with three group levels, outermost first, and subsections in sections over them.
class SubsectionLevels : public CommonHelpers {
protected:
    // The layout member is declared further down, yet its initialiser runs before this body, so it
    // can be filled here. Index 0 becomes the outermost level, and each group also points back to
    // the layout.
    SubsectionLevels() {
        for (const char* id : {"R10", "R11", "R12"}) {
            auto group = std::make_shared<test::TestGroup>(id);
            group->layout = layout;
            layout->groups->levels.push_back(group);
        }
    }
    // Gives a new subsection on each call. With the default -1 its section gets no group, which
    // the test of missing objects uses for a group section.
    std::shared_ptr<test::TestSubsection> In(int32_t sectionType, int groupLevel = -1) {
        auto subsection =
            std::make_shared<test::TestSubsection>("SS", static_cast<RWSectionType>(sectionType));
        if (groupLevel >= 0) subsection->section->group = Level(groupLevel);
        return subsection;
    }
    std::shared_ptr<test::TestGroup> Level(int groupLevel) {
        return layout->groups->levels[size_t(groupLevel)];
    }

    std::shared_ptr<test::TestLayout> layout = std::make_shared<test::TestLayout>("R5");
};

TEST_F(SubsectionLevels, SectionsRankPageReportGroupDetailBands) {
    // The values run from 0 to 8 and are cast to the section type, so the bare numbers in the
    // tests below can be read from here: 2 is Detail, 3 GroupFooter and 4 GroupHeader.
    enum { DetailFooter, DetailHeader, Detail, GroupFooter, GroupHeader, PageFooter, PageHeader,
           ReportFooter, ReportHeader };
    EXPECT_EQ(RWCompareSubsectionLevels(In(Detail), In(DetailHeader)), -1);
    EXPECT_EQ(RWCompareSubsectionLevels(In(DetailHeader), In(DetailFooter)), 0);
    EXPECT_EQ(RWCompareSubsectionLevels(In(ReportHeader), In(ReportFooter)), 0);
    // Leaves out 5 and 6, the page bands themselves. The others get group level 0, because a group
    // section without its group would be reported and rank level.
    for (int32_t other : {0, 1, 2, 3, 4, 7, 8}) {
        EXPECT_EQ(RWCompareSubsectionLevels(In(PageHeader), In(other, 0)), 1) << other;
        EXPECT_EQ(RWCompareSubsectionLevels(In(other, 0), In(PageFooter)), -1) << other;
    }
    EXPECT_EQ(RWCompareSubsectionLevels(In(GroupHeader, 1), In(ReportFooter)), -1);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(SubsectionLevels, OuterGroupLevelsRankAboveInnerOnes) {
    EXPECT_EQ(RWCompareSubsectionLevels(In(4, 1), In(3, 1)), 0);
    EXPECT_EQ(RWCompareSubsectionLevels(In(4, 0), In(4, 2)), 1);
    EXPECT_EQ(RWCompareSubsectionLevels(In(3, 2), In(4, 1)), -1);

    // When the levels cannot be walked, neither depth is known: the pair that gave 1 above now
    // gives 0, and without a report.
    layout->groups->iteratorFails = true;
    EXPECT_EQ(RWCompareSubsectionLevels(In(4, 0), In(4, 2)), 0);
    layout->groups->iteratorFails = false;
    auto foreign = std::make_shared<test::TestGroup>("R99");
    auto outside = In(4);
    outside->section->group = foreign;
    // The foreign group names this layout but is not among its levels, and so ranks below even the
    // outermost one.
    foreign->layout = layout;
    EXPECT_EQ(RWCompareSubsectionLevels(outside, In(4, 0)), -1);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(SubsectionLevels, MissingObjectsAreReportedAndRankLevel) {
    EXPECT_EQ(RWCompareSubsectionLevels(nullptr, In(2)), 0);
    EXPECT_EQ(RWCompareSubsectionLevels(In(4), In(4, 0)), 0);  // a group section without its level
    EXPECT_EQ(RWCompareSubsectionLevels(In(9), In(2)), 0);
    // Both are built while the chain still exists, since Level reads the groups from it.
    const auto outer = In(4, 0), inner = In(4, 2);
    layout->groups = nullptr;  // a layout without its group chain
    EXPECT_EQ(RWCompareSubsectionLevels(outer, inner), 0);
    // One record for each of the four comparisons: a null subsection, a missing group, the type 9
    // outside the enum, and the missing group chain.
    ASSERT_EQ(reporter->Records().size(), 4u);
    EXPECT_EQ(reporter->Records()[0].number, errors::ObjectRequired);
    EXPECT_EQ(reporter->Records()[0].procedureName, "RWCompareSubsectionLevels");
}

TEST_F(CommonHelpers, AutoTextMacros) {
    const std::map<int32_t, std::string> macros = {
        {0, "{&USER}"},          {1, "{&DATETIME}"}, {2, "{&DOCUMENT}"}, {3, "{&EXECUTIONTIME}"},
        {4, "{&FILTERDETAILS}"}, {5, "{&PAGE}"},     {6, "{&PROJECT}"},  {7, "{&NPAGES}"},
        {8, "{&}"},              {-1, "{&}"},
    };
    for (const auto& [code, macro] : macros) EXPECT_EQ(RWGetAutoTextCode(code), macro);
}

TEST_F(CommonHelpers, MacroCaptionsFromTheGivenKind) {
    struct Case {
        bool single;
        int32_t fieldType;
        std::string caption;
    };
    // The first template serves one field and the second several, with %1 replaced by the name of
    // the kind. Panels, panel stacks and selectors give their bare name without a template, while
    // a single field of kind 0 and kinds such as 10 or -1 give an empty text.
    const Case cases[] = {
        {true, 9, "Move Text"},     {false, 9, "Move all Text Fields"},
        {true, 4, "Move Line"},     {false, 0, "Move all Fields"},
        {true, 0, ""},              {true, 5, "Panel"},
        {false, 6, "Panel Stacks"}, {true, 7, "Selector"},
        {false, 10, ""},            {true, -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RWGenerateMacroCaption(nullptr, "Move %1", "Move all %1", false, c.single,
                                         c.fieldType),
                  c.caption)
            << c.single << " " << c.fieldType;
    }
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(CommonHelpers, MacroCaptionsFromTheSelection) {
    auto layout = std::make_shared<test::TestLayout>("R5");
    auto& fields = *layout->selection->fields;

    // The selection overrules the caller: one selected field of type 5 gives the singular Panel,
    // although the call asks for several of kind 9.
    fields.fields = {std::make_shared<test::TestField>("R7", RWFieldType::Panel)};
    fields.types = 5;
    EXPECT_EQ(RWGenerateMacroCaption(layout, "Move %1", "Move all %1", true, false, 9), "Panel");
    fields.fields.push_back(std::make_shared<test::TestField>("R8", RWFieldType::Line));
    fields.types = 0;  // a panel and a line
    EXPECT_EQ(RWGenerateMacroCaption(layout, "Move %1", "Delete %1", true, true, 9),
              "Delete Fields");
    // Outside field mode the caller's kind stays.
    layout->selection->mode = RWSelectionMode::Subsection;
    EXPECT_EQ(RWGenerateMacroCaption(layout, "Move %1", "Delete %1", true, true, 8), "Move Shape");

    layout->selection = nullptr;
    EXPECT_EQ(RWGenerateMacroCaption(layout, "Move %1", "Delete %1", true, true, 8), "");
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "RWGenerateMacroCaption");
}

TEST_F(CommonHelpers, TracedHelpersWriteTheirEnterAndLeaveLines) {
    auto logger = std::make_shared<test::RecordingLogger>();
    // Logger() hands out the runtime's own pointer, so the assignment replaces the logger for the
    // calls that follow.
    RWRuntime::Current()->Logger() = logger;
    RWGetAutoTextCode(1);
    EXPECT_THAT(logger->lines, ElementsAre("32 [modRWCommon][RWGetAutoTextCode] Function Enter",
                                           "32 [modRWCommon][RWGetAutoTextCode] Function Leave"));
}

enum class TestKind : int32_t { Line = 4, Text = 9 };

struct TestField : IUnknown {
    explicit TestField(TestKind type) : type(type) {}
    TestKind FieldType() const { return type; }
    TestKind type;
};
struct TestTextField : TestField {
    TestTextField() : TestField(TestKind::Text) {}
};
struct TestLineField : TestField {
    TestLineField() : TestField(TestKind::Line) {}
};

TEST_F(CommonHelpers, FieldCastsGoByTheFieldType) {
    std::shared_ptr<TestField> text = std::make_shared<TestTextField>();
    std::shared_ptr<TestField> line = std::make_shared<TestLineField>();
    EXPECT_EQ(RWCastToFieldKind<TestTextField>(text, 9), text);
    EXPECT_EQ(RWCastToFieldKind<TestTextField>(line, 9), nullptr);
    EXPECT_EQ(RWCastToFieldKind<TestLineField>(line, 4), line);
    // The type decides, not the class: a text field is no line even when asked as one.
    EXPECT_EQ(RWCastToFieldKind<TestTextField>(text, 4), nullptr);
    // An empty pointer raises, unlike a field of another type, which gives null.
    EXPECT_THROW(RWCastToFieldKind<TestTextField>(std::shared_ptr<TestField>(), 9), RWError);
}

TEST_F(CommonHelpers, FieldTypesAndServerControlTypes) {
    // Types 7 and 8 share the control type 1, so the way back loses one of them: 7 goes to 1 and
    // returns as 8.
    const std::map<int32_t, int32_t> toServer = {{3, 2}, {4, 7}, {7, 1}, {8, 1}, {9, 3}};
    for (const auto& [fieldType, controlType] : toServer) {
        int32_t out = -1;
        ErrorInfoPtr errorInfo;
        EXPECT_EQ(RWGetCOMFieldTypeFromGUIFieldType(fieldType, out, errorInfo), RWStatus::Done);
        EXPECT_EQ(out, controlType);
        EXPECT_FALSE(errorInfo);
    }
    const std::map<int32_t, int32_t> fromServer = {{1, 8}, {2, 3}, {7, 4}, {3, 9}, {5, 9}, {0, 9}};
    for (const auto& [controlType, fieldType] : fromServer) {
        EXPECT_EQ(RWGetGUIFieldTypeFromCOMFieldType(controlType), fieldType) << controlType;
    }
}

TEST_F(CommonHelpers, AFieldTypeWithoutServerControlTypeFailsWithoutRaising) {
    for (int32_t fieldType : {1, 2, 5, 6, 0, 42}) {
        // 77 is just a mark: a failing call must leave the out value as it was.
        int32_t out = 77;
        ErrorInfoPtr errorInfo;
        EXPECT_EQ(RWGetCOMFieldTypeFromGUIFieldType(fieldType, out, errorInfo), RWStatus::Failed);
        EXPECT_EQ(out, 77);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Description(),
                  RWRuntime::Current()->MessageService()->GetString(10748));
    }
    EXPECT_EQ(reporter->Records().size(), 6u);
}

}  // namespace
}  // namespace rw
