/*
 * Checks the line field, whose single length lies in the width at orientation 0 and in the height
 * at orientation 1. The tests fill a row directly, then drive setters, ChangeProperty, format
 * loading or XML loading, and compare the stored extents with the logged records. Undo replays one
 * logged record with the rules off, which shows that the old value in the log is enough to restore
 * the line. The last tests use the line to check behaviour of the field frame: property lists, two
 * handles on one row and removed rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fields/SharedFieldFixture.h"
#include "fields/simple/CRWFieldLine.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/CRWPropValues.h"
#include "properties/modRWProperties.h"
#include "support/SparseFormat.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

class LineField : public test::SharedFields {
protected:
    // A line of the strip with the given orientation and extents.
    std::shared_ptr<CRWFieldLine> Line(int32_t orientation, double width, double height) {
        // The row is filled through the data and not the setters, so any mix of extents can be set
        // up without the rules stepping in. The setup leaves no records, which is why tests
        // compare Records without calling Forget first.
        auto line = AddKind<CRWFieldLine>(RWFieldType::Line);
        const int32_t row = line->RowIndex();
        data->SetLineOrientation(row, orientation);
        data->SetWidth(row, width);
        data->SetHeight(row, height);
        return line;
    }
    // Undoes the `index`th record logged since the last Forget as the undo replay does: the logged
    // property set back to its old value through ChangeProperty, with the rules off.
    void Undo(CRWFieldLine& line, size_t index) {
        // at throws when there is no such record, so a wrong index fails the test instead of
        // reading past the end.
        auto& params = *services->manager->pushed.at(index)->Params();
        line.SetPropagatePropertyChanges(false);
        EXPECT_EQ(line.ChangeProperty(params.Item(kParamProperty).ToLong(), params.Item(kParamOldValue), errorInfo),
                  RWStatus::Done);
        // The rules must be on again afterwards, because tests go on to call setters that depend
        // on them.
        line.SetPropagatePropertyChanges(true);
    }
    RWStatus Load(CRWFieldLine& line, const std::string& xml, int32_t what) {
        const XMLDOMElement element = Parse(parsed, xml);
        return line.LoadFromXML(element, what, 0, errorInfo);
    }

    XMLDOMDocument parsed;
};

TEST_F(LineField, TheLengthIsTheExtentAlongTheLineAndIsLoggedAsItself) {
    auto line = Line(0, 2.0, 0.0);
    // Orientation 0 puts the length in the width, yet the record names the length (73) and not the
    // width. An undo can then follow the line if it has turned since.
    line->SetLineLength(2.5);
    EXPECT_EQ(line->Width(), 2.5);
    EXPECT_EQ(Records(), (Texts{"73:2>2.5"}));
    EXPECT_EQ(Notified(), (Texts{"73@" + line->ID()}));
    Forget();
    // A negative length and the value already held are both dropped, without a record or a
    // notification.
    line->SetLineLength(-1.0);
    line->SetLineLength(2.5);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Notified().empty());
    EXPECT_EQ(GetFieldLinePropValue(line, 73), Variant(2.5));
}

TEST_F(LineField, TurningTheLineMovesItsLength) {
    auto line = Line(0, 3.0, 0.0);
    // The size mode travels with the length: set to 1 on the width here, it is read from the
    // height after the turn.
    data->SetWidthMode(line->RowIndex(), 1);
    line->SetLineOrientation(1);
    EXPECT_EQ(line->Height(), 3.0);
    EXPECT_EQ(line->Width(), 0.0);
    EXPECT_EQ(line->HeightMode(), 1);
    EXPECT_EQ(line->LineLength(), 3.0);
    // The moved extents are not logged. Undoing 75 turns the line back, and that alone returns 3.0
    // to the width and 0.0 to the height.
    EXPECT_EQ(Records(), (Texts{"75:0>1"}));
    Undo(*line, 0);
    EXPECT_EQ(line->Width(), 3.0);
    EXPECT_EQ(line->Height(), 0.0);
    EXPECT_EQ(line->LineOrientation(), 0);
    // An orientation of neither axis is stored; the length then reads 0 and stores nothing.
    line->SetLineOrientation(7);
    EXPECT_EQ(line->LineOrientation(), 7);
    EXPECT_EQ(line->LineLength(), 0.0);
    Forget();
    line->SetLineLength(5.0);
    EXPECT_TRUE(Records().empty());
}

TEST_F(LineField, UndoingALengthStoresItAlongTheCurrentAxis) {
    auto line = Line(0, 2.0, 0.0);
    // The length goes from 2.0 to 2.5 in the width, the turn moves the 2.5 to the height, and
    // undoing just the first record then puts 2.0 in the height. The width stays 0.0 because the
    // old value is applied as a length and not as a width.
    line->SetLineLength(2.5);
    line->SetLineOrientation(1);
    Undo(*line, 0);
    EXPECT_EQ(line->Height(), 2.0);
    EXPECT_EQ(line->Width(), 0.0);
}

TEST_F(LineField, AFormatTurnsTheLineOnlyInModesThatCarryPlace) {
    auto format = std::make_shared<test::SparseFormat>();
    format->Put("FormattingLine", "LineOrientation", Variant(int32_t{1}));
    format->Put("FormattingLine", "LineColor", Variant(int32_t{255}));
    format->Put("FormattingLine", "LineStyle", Variant(int32_t{3}));
    format->Put("FormattingLine", "LineWeight", Variant(int32_t{2}));
    // A new line is made on each pass, since a turn in mode 0 or 1 would otherwise carry over.
    // Mode 2 takes colour, style and weight but keeps orientation 0. The length is 3.0 either way,
    // because a turn moves it.
    for (const int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        auto line = Line(0, 3.0, 0.0);
        ASSERT_EQ(line->LoadFromFormat(format, mode, errorInfo), RWStatus::Done);
        EXPECT_EQ(line->LineOrientation(), mode == 2 ? 0 : 1);
        EXPECT_EQ(line->LineLength(), 3.0);
        EXPECT_EQ(line->LineColor(), 255);
        EXPECT_EQ(line->LineStyle(), 3);
        EXPECT_EQ(line->LineWeight(), 2);
        EXPECT_TRUE(line->PropagatePropertyChanges());
    }
    // A value that does not convert fails the load after what came before it.
    format->sets->Named("FormattingLine")->Item("LineStyle")->SetValue(Variant("dashed"));
    auto line = Line(0, 3.0, 0.0);
    EXPECT_EQ(line->LoadFromFormat(format, 2, errorInfo), RWStatus::Failed);
    EXPECT_EQ(line->LineColor(), 255);
    // A failed load must leave the rules on too, or later setters on this object would run without
    // them.
    EXPECT_TRUE(line->PropagatePropertyChanges());
}

TEST_F(LineField, ExtentsFollowTheOrientationWhileTheRulesAreOn) {
    struct Case {
        int32_t orientation;
        bool rules;
        double height;
        double expectedHeight;
        Texts records;
    };
    // With the rules on, a horizontal line ignores a height, while a vertical one takes a positive
    // height as its length and logs 73. Zero is stored but logged as the plain height (57), and a
    // negative value is dropped. With the rules off the height is stored as given, even across a
    // horizontal line.
    const Case cases[] = {
        {0, true, 2.0, 0.0, {}},
        {0, false, 2.0, 2.0, {"57:0>2"}},
        {1, true, 2.0, 2.0, {"73:1>2"}},
        {1, true, 0.0, 0.0, {"57:1>0"}},
        {1, true, -1.0, 1.0, {}},
    };
    for (const Case& c : cases) {
        // Puts orientation and flag into one number: 11 is vertical with the rules on, 0 is
        // horizontal with them off.
        SCOPED_TRACE(c.orientation * 10 + c.rules);
        // The extent along the line starts at 1.0 and the one across it at 0.0.
        auto line = Line(c.orientation, c.orientation == 0 ? 1.0 : 0.0, c.orientation == 0 ? 0.0 : 1.0);
        line->SetPropagatePropertyChanges(c.rules);
        line->SetHeight(c.height);
        EXPECT_EQ(line->Height(), c.expectedHeight);
        EXPECT_EQ(Records(), c.records);
    }
}

TEST_F(LineField, ResizeSetsTheLengthOnly) {
    auto line = Line(0, 1.0, 0.0);
    // The 1.0 across the line is dropped, and the new size is logged as one length.
    line->Resize(4.0, 1.0);
    EXPECT_EQ(line->Width(), 4.0);
    EXPECT_EQ(line->Height(), 0.0);
    EXPECT_EQ(Records(), (Texts{"73:1>4"}));
}

TEST_F(LineField, ChangePropertyLeavesWhatLinesDoNotHave) {
    auto line = Line(1, 0.0, 1.0);
    // A height given here answers Done but changes nothing, even on a vertical line where
    // SetHeight would set the length. The length has to come as 73.
    EXPECT_EQ(line->ChangeProperty(57, Variant(2.0), errorInfo), RWStatus::Done);
    EXPECT_EQ(line->Height(), 1.0);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(line->ChangeProperty(73, Variant(2.0), errorInfo), RWStatus::Done);
    EXPECT_EQ(line->Height(), 2.0);
    // A value of the wrong type, for the line's own id and for a common one.
    EXPECT_EQ(line->ChangeProperty(77, Variant("thick"), errorInfo), RWStatus::Failed);
    EXPECT_EQ(line->ChangeProperty(70, Variant("left"), errorInfo), RWStatus::Failed);
    // A new line supplies the default weight to compare with, which shows that the failed value
    // was not stored.
    EXPECT_EQ(line->LineWeight(), Line(0, 1.0, 0.0)->LineWeight());
}

TEST_F(LineField, LoadingRoundsTheWeightHalfToEvenAndTurnsOnlyWhenAllIsRead) {
    auto line = Line(0, 1.0, 0.0);
    // 2.5 rounds to 2 and the 3.5 below to 4, the even neighbour in both cases; rounding half up
    // would give 3 here. The orientation in the element is skipped with 4 and applied with -1.
    ASSERT_EQ(Load(*line, R"(<eF><eC/><eS aLW="2.5" aLO="1"/></eF>)", 4), RWStatus::Done);
    EXPECT_EQ(line->LineWeight(), 2);
    EXPECT_EQ(line->LineStyle(), 1);
    EXPECT_EQ(line->LineOrientation(), 0);
    EXPECT_TRUE(line->PropagatePropertyChanges());
    ASSERT_EQ(Load(*line, R"(<eF><eC/><eS aLW="3.5" aLO="1"/></eF>)", -1), RWStatus::Done);
    EXPECT_EQ(line->LineWeight(), 4);
    EXPECT_EQ(line->LineOrientation(), 1);
    // A weight that does not convert fails before the colour is applied.
    const int32_t colour = line->LineColor();
    EXPECT_EQ(Load(*line, R"(<eF><eC/><eS aLC="5" aLW="x"/></eF>)", 4), RWStatus::Failed);
    EXPECT_EQ(line->LineColor(), colour);
    EXPECT_TRUE(line->PropagatePropertyChanges());
}

TEST_F(LineField, OffersModesAndStyles) {
    auto line = Line(0, 1.0, 0.0);
    const auto offered = [&](int32_t id) { return Offered(*line, id); };
    EXPECT_EQ(offered(3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(offered(58), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(offered(215), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(offered(76), (std::vector<int32_t>{1, 2, 3, 4}));
    // The colour (72) has no fixed set of values, so nothing is offered for it.
    EXPECT_TRUE(offered(72).empty());
}

// The frame, through the line.
TEST_F(LineField, APropertyListStopsAtTheFirstBadPairInOneClosedStep) {
    auto line = Line(0, 1.0, 0.0);
    auto values = std::make_shared<CRWPropValues>();
    values->Add(72, Variant(int32_t{5}), errorInfo, status);
    values->Add(77, Variant(int32_t{3}), errorInfo, status);
    // This pair does not convert. The colour 5 and weight 3 before it stay applied, while the
    // length of 9.0 after it is never reached and reads 1.0. The step count still grows by one, so
    // a failed list closes the step it opened.
    values->Add(76, Variant("dotted"), errorInfo, status);
    values->Add(73, Variant(9.0), errorInfo, status);
    values->Add(70, Variant(1.0), errorInfo, status);
    const int32_t steps = Steps();
    EXPECT_EQ(line->ChangeProperties(*values, "", errorInfo), RWStatus::Failed);
    EXPECT_EQ(line->LineColor(), 5);
    EXPECT_EQ(line->LineWeight(), 3);
    EXPECT_EQ(line->LineLength(), 1.0);
    EXPECT_EQ(Steps(), steps + 1);

    auto empty = std::make_shared<CRWPropValues>();
    EXPECT_EQ(line->ChangeProperties(*empty, "", errorInfo), RWStatus::Done);
}

TEST_F(LineField, TwoHandlesOnOneRowSeeEachOthersLetsAndAResetKeepsTheFlag) {
    auto first = Line(0, 1.0, 0.0);
    auto second = std::make_shared<CRWFieldLine>();
    // Both objects work on the same row, so a colour set through one is read through the other.
    second->Initialize(*document, data, first->RowIndex(), errorInfo, status);
    first->SetLineColor(9);
    EXPECT_EQ(second->LineColor(), 9);
    EXPECT_EQ(second->ID(), first->ID());
    auto other = Line(1, 0.0, 2.0);
    // The flag belongs to the handle and not to the row: it stays off when the handle is pointed
    // at another row, while the length now comes from that row's height.
    second->SetPropagatePropertyChanges(false);
    second->Reset(data, other->RowIndex());
    EXPECT_FALSE(second->PropagatePropertyChanges());
    EXPECT_EQ(second->LineLength(), 2.0);
}

TEST_F(LineField, LetsOnARemovedLineChangeNothing) {
    auto line = Line(0, 1.0, 0.0);
    // The object outlives its row. Its setters throw, and nothing is logged for them.
    Storage().Remove(line->ID(), errorInfo, status);
    Forget();
    EXPECT_ANY_THROW(line->SetLineColor(4));
    EXPECT_ANY_THROW(line->SetLineLength(4.0));
    EXPECT_TRUE(Records().empty());
}

}  // namespace
}  // namespace rw
