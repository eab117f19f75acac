/*
 * Checks how a shape field keeps its fill, outline, weight and corner rules when values arrive
 * through its own setters, through ChangeProperty, from a pasted XML element or from a format
 * object. The tests create fields with Shape(), act on them and read the getters back. Where
 * logging matters they also compare Records(), whose entries read "id:old>new", and Notified(),
 * whose entries read "id@field". The corner properties seen there are 113 for the radius, 114 for
 * the rounding itself and 115 for top corners only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fields/SharedFieldFixture.h"
#include "fields/simple/CRWFieldShape.h"
#include "platform/xml/XMLDOMDocument.h"
#include "support/SparseFormat.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

class ShapeField : public test::SharedFields {
protected:
    // Writes the corner values into the row through data, not through the field's setters, so the
    // setup leaves nothing in Records(). WeightAndRadiusRules relies on that when it expects an
    // empty list after its first calls.
    std::shared_ptr<CRWFieldShape> Shape(bool rounded, int32_t radius = 5) {
        auto shape = AddKind<CRWFieldShape>(RWFieldType::Shape);
        data->SetRoundedCorners(shape->RowIndex(), rounded);
        data->SetRoundedCornerRadius(shape->RowIndex(), radius);
        return shape;
    }
    // Kept as a member so that it outlives the elements the tests take from it.
    XMLDOMDocument parsed;
};

TEST_F(ShapeField, RoundedCornersRefuseTransparencyAndNarrowWhatIsOffered) {
    for (const bool rounded : {false, true}) {
        SCOPED_TRACE(rounded);
        auto shape = Shape(rounded);
        // On rounded corners the setter drops style 1 and the field still answers 0; square
        // corners keep it.
        shape->SetBackStyle(1);
        EXPECT_EQ(shape->BackStyle(), rounded ? 0 : 1);
        EXPECT_EQ(Offered(*shape, 3), rounded ? (std::vector<int32_t>{0, 2}) : (std::vector<int32_t>{0, 1, 2}));
        EXPECT_EQ(Offered(*shape, 76),
                  rounded ? (std::vector<int32_t>{0, 1}) : (std::vector<int32_t>{0, 1, 2, 3, 4}));
        EXPECT_EQ(shape->Supports(9), !rounded);
        EXPECT_EQ(shape->Supports(113), rounded);
        EXPECT_EQ(shape->Supports(115), rounded);
        // Through the common change the style is stored on either.
        auto other = Shape(rounded);
        EXPECT_EQ(other->ChangeProperty(3, Variant(int32_t{1}), errorInfo), RWStatus::Done);
        EXPECT_EQ(other->BackStyle(), 1);
    }
}

TEST_F(ShapeField, TheOutlineIsTheBorder) {
    auto shape = Shape(false);
    shape->SetLineColor(255);
    // A border colour set by itself has no effect: the getters go on answering the line colour,
    // 255.
    shape->SetBorderTopColor(7);
    EXPECT_EQ(shape->BorderTopColor(), 255);
    EXPECT_EQ(shape->BorderLeftColor(), 255);
    // Each pair is a line style and the border style it must read back as on the sides checked: 2
    // gives 3, 4 gives 6 and 7 gives 0.
    for (const auto& [line, border] : {std::pair{2, 3}, {4, 6}, {7, 0}}) {
        shape->SetLineStyle(line);
        EXPECT_EQ(shape->BorderBottomStyle(), border);
        EXPECT_EQ(shape->BorderRightStyle(), border);
    }
}

TEST_F(ShapeField, WeightAndRadiusRules) {
    auto shape = Shape(true, 20);
    const int32_t weight = shape->LineWeight();
    // Weights of zero or less are ignored, not clamped, so the earlier weight stays and nothing is
    // logged.
    shape->SetLineWeight(0);
    shape->SetLineWeight(-3);
    EXPECT_EQ(shape->LineWeight(), weight);
    shape->SetRoundedCornerRadius(20);
    EXPECT_TRUE(Records().empty());
    // The comparison comes before the clamp. 25 differs from the stored 20, so the setter goes on,
    // cuts it to 20 and still logs "20>20" and notifies once, whereas setting 20 itself did
    // nothing.
    shape->SetRoundedCornerRadius(25);
    EXPECT_EQ(Records(), (Texts{"113:20>20"}));
    EXPECT_EQ(Notified(), (Texts{"113@" + shape->ID()}));
    // The lower bound is 1, which together with the upper one keeps the radius within 1 to 20.
    shape->SetRoundedCornerRadius(0);
    EXPECT_EQ(shape->RoundedCornerRadius(), 1);
    auto small = Shape(true, 5);
    small->SetRoundedCornerRadius(25);
    EXPECT_EQ(small->RoundedCornerRadius(), 20);
}

TEST_F(ShapeField, PastedRoundedCornersLeaveNoRecordOfTheirOwn) {
    auto shape = Shape(false);
    const XMLDOMElement element =
        Parse(parsed, R"(<eF><eC/><eS aRC="True" aRCR="8" aRCOTO="True" aLW="2.5"/></eF>)");
    // The 4 selects the formatting group, which is where the shape's own attributes are read.
    ASSERT_EQ(shape->LoadFromXML(element, 4, 0, errorInfo), RWStatus::Done);
    EXPECT_TRUE(shape->RoundedCorners());
    EXPECT_EQ(shape->RoundedCornerRadius(), 8);
    EXPECT_TRUE(shape->RoundedCornersOnTopOnly());
    // The attribute's 2.5 ends as a whole number, 2.
    EXPECT_EQ(shape->LineWeight(), 2);
    const Texts records = Records();
    // rfind with position 0 is a prefix test: it returns 0 only for a record that begins with
    // "114:". The rounding did change, yet it must not be logged, while the radius and the
    // top-only setting are.
    for (const auto& record : records) EXPECT_NE(record.rfind("114:", 0), 0u) << record;
    EXPECT_NE(std::find(records.begin(), records.end(), "113:5>8"), records.end());
    EXPECT_NE(std::find(records.begin(), records.end(), "115:False>True"), records.end());
}

TEST_F(ShapeField, PastingSetsWhatIsAbsentToItsDefault) {
    // Starts from a radius, a rounding and a weight that differ from what is expected below, so a
    // value the load failed to reset would show.
    auto shape = Shape(true, 8);
    shape->SetLineWeight(3);
    const XMLDOMElement element = Parse(parsed, R"(<eF><eC/><eS aLW="0"/></eF>)");
    ASSERT_EQ(shape->LoadFromXML(element, 4, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(shape->RoundedCornerRadius(), 5);
    EXPECT_FALSE(shape->RoundedCorners());
    EXPECT_EQ(shape->LineStyle(), 1);
    EXPECT_EQ(shape->LineWeight(), 3);  // 0 is below what a shape takes
    // Without the formatting bit, or with it excepted, nothing of the shape's own is read.
    const XMLDOMElement rounded = Parse(parsed, R"(<eF><eC/><eS aRC="True" aRCR="9"/></eF>)");
    // Two ways to leave out bit 4: it is missing from the first mask, or present there and taken
    // away by the second. Either way the 9 is not read and the radius stays 5.
    ASSERT_EQ(shape->LoadFromXML(rounded, -1 & ~4, 0, errorInfo), RWStatus::Done);
    ASSERT_EQ(shape->LoadFromXML(rounded, -1, 4, errorInfo), RWStatus::Done);
    EXPECT_EQ(shape->RoundedCornerRadius(), 5);
}

TEST_F(ShapeField, AFormatRoundsTheCornersOnlyInModesThatCarryThem) {
    auto format = std::make_shared<test::SparseFormat>();
    format->Put("FormattingAppearance", "HasRoundedCorners", Variant(true));
    format->Put("FormattingAppearance", "TopLeftCornerRadius", Variant(int32_t{12}));
    format->Put("FormattingAppearance", "BottomLeftCornerRadius", Variant(int32_t{0}));
    format->Put("FormattingLine", "LineColor", Variant(int32_t{255}));
    format->Put("FormattingLine", "LineStyle", Variant(int32_t{2}));
    format->Put("FormattingLine", "LineWeight", Variant(int32_t{0}));
    // Only the rounding depends on the mode: it is taken in modes 0 and 2 but not in 1. The
    // radius, the top-only setting and the line values arrive in all three.
    for (const int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        auto shape = Shape(false);
        ASSERT_EQ(shape->LoadFromFormat(format, mode, errorInfo), RWStatus::Done);
        EXPECT_EQ(shape->RoundedCorners(), mode != 1);
        EXPECT_EQ(shape->RoundedCornerRadius(), 12);
        EXPECT_TRUE(shape->RoundedCornersOnTopOnly());
        EXPECT_EQ(shape->LineColor(), 255);
        EXPECT_EQ(shape->LineStyle(), 2);
        // The format's weight of 0 is refused as in the setter, so the field keeps the weight a
        // new shape has.
        EXPECT_EQ(shape->LineWeight(), Shape(false)->LineWeight());
        const Texts records = Records();
        for (const auto& record : records) EXPECT_NE(record.rfind("114:", 0), 0u) << record;
    }
    // Any bottom radius but 0 rounds all four corners.
    format->sets->Named("FormattingAppearance")->Item("BottomLeftCornerRadius")->SetValue(Variant(int32_t{4}));
    // Begins with top-only switched on, so the load has to clear it because of the bottom radius
    // of 4. Mode 1 shows that this does not depend on the rounding being carried.
    auto shape = Shape(true);
    shape->SetRoundedCornersOnTopOnly(true);
    ASSERT_EQ(shape->LoadFromFormat(format, 1, errorInfo), RWStatus::Done);
    EXPECT_FALSE(shape->RoundedCornersOnTopOnly());

    // A common value that does not convert fails the load before the shape's own are read.
    format->Put("FormattingSize", "Width", Variant("wide"));
    auto failing = Shape(false);
    EXPECT_EQ(failing->LoadFromFormat(format, 1, errorInfo), RWStatus::Failed);
    // The format still holds colour 255 and radius 12; neither may reach the field once the width
    // has failed.
    EXPECT_EQ(failing->LineColor(), Shape(false)->LineColor());
    EXPECT_EQ(failing->RoundedCornerRadius(), 5);
    // Propagation of property changes has to be on after a failed load too.
    EXPECT_TRUE(failing->PropagatePropertyChanges());
}

TEST_F(ShapeField, ChangePropertyNeverSetsTheRoundedCorners) {
    auto shape = Shape(false);
    // The call answers Done although it stores nothing, so the status alone does not tell a caller
    // that the rounding changed.
    EXPECT_EQ(shape->ChangeProperty(114, Variant(true), errorInfo), RWStatus::Done);
    EXPECT_FALSE(shape->RoundedCorners());
    EXPECT_EQ(shape->ChangeProperty(77, Variant("heavy"), errorInfo), RWStatus::Failed);
    // The corner settings change on square corners too, though they are not offered there.
    EXPECT_EQ(shape->ChangeProperty(113, Variant(int32_t{8}), errorInfo), RWStatus::Done);
    EXPECT_EQ(shape->RoundedCornerRadius(), 8);
}

}  // namespace
}  // namespace rw
