/*
 * Exercises the check-edges command through the selection and measures its effect on strip
 * heights, the layout's required width and the number of undo steps. Each test places text fields,
 * selects them, notes the step count, runs the command and compares. Heights grow as an undoable
 * step, while the width changes without one. The step count has to be read after the setup, so
 * that only the command's own steps show up.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/modRWUserMessages.h"
#include "editing/SelectionFixture.h"
#include "formatting/CRWLayoutProperties.h"
#include "reportwriting/IUndoManager.h"
#include "reportwriting/IZEPIterator.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

constexpr int32_t kCheckEdges = 33;

// Selected fields overhanging their strips or the layout's width, and the room check edges makes.
class EdgeCheck : public test::Selecting {
protected:
    RWStatus CheckEdges() {
        selection->ExecuteEditCmd(kCheckEdges, Variant(), errorInfo, status);
        return status;
    }
    int32_t Steps() { return document->UndoStack()->UndoCount(); }
    // The iterator starts before its first step, so MoveNext must succeed before Current is read;
    // an empty undo log gives an empty caption.
    std::string LastCaption() {
        const auto steps = document->UndoStack()->GetUndoIterator();
        return steps->MoveNext() ? QueryInterface<IUndoStep>(steps->Current())->Caption() : std::string();
    }
    CRWLayoutProperties& Properties() { return *layout->Properties(); }
};

TEST_F(EdgeCheck, OverhangingStripsGrowToTheirLargestBottomInOneStep) {
    detail->SetHeight(1.0);
    header->SetHeight(0.5);
    const auto stack = AddStack(*header);
    ASSERT_TRUE(stack);
    // A field in a panel counts against the strip that holds its stack, in its own coordinates.
    const std::string inPanel = AddText(*PanelOf(*stack)->Fields(), 0.0, 0.25, 0.5, 0.5);
    // Bottoms are top plus height: 1.2, 1.5 and 0.3 in the detail strip, so it grows to 1.5, and
    // 0.25 + 0.5 = 0.75 in the header.
    Select({AddText(*detail, 0.5, 0.7, 1.0, 0.5), AddText(*detail, 2.0, 1.0, 1.0, 0.5),
            AddText(*detail, 3.0, 0.1, 1.0, 0.2), inPanel});
    const int32_t steps = Steps();

    EXPECT_EQ(CheckEdges(), RWStatus::Done);
    EXPECT_DOUBLE_EQ(detail->Height(), 1.5);
    EXPECT_DOUBLE_EQ(header->Height(), 0.75);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastCaption(), RWResourceText(1124));

    document->UndoStack()->Undo(1);
    EXPECT_DOUBLE_EQ(detail->Height(), 1.0);
    EXPECT_DOUBLE_EQ(header->Height(), 0.5);
}

TEST_F(EdgeCheck, FieldsInsideTheirStripOpenNoStep) {
    detail->SetHeight(1.0);
    // The first field ends at 0.25 + 0.75 = 1.0, exactly the strip's height: touching the edge is
    // not overhanging.
    Select({AddText(*detail, 0.5, 0.25, 1.0, 0.75), AddText(*detail, 0.5, 0.0, 1.0, 0.25)});
    const int32_t steps = Steps();
    EXPECT_EQ(CheckEdges(), RWStatus::Done);
    EXPECT_EQ(detail->Height(), 1.0);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(EdgeCheck, TheRequiredWidthGrowsToTheRightEdgeCappedAndNeverShrinks) {
    struct Case {
        double required, left, width, expected;
    };
    // Right edges are 8.1234564, 8.5, 60 and 3. The first passes the required width by only
    // 0.0000003, which must not count as growth.
    const Case cases[] = {
        {8.1234561, 7.1234564, 1.0, 8.1234561},  // agrees to six places: unchanged
        {8.0, 7.0, 1.5, 8.5},
        {8.0, 50.0, 10.0, 56.0},  // capped at the document's largest extent
        {8.0, 1.0, 2.0, 8.0},     // never shrinks
    };
    for (const auto& c : cases) {
        Properties().SetRequiredWidth(c.required);
        const std::string id = AddText(*detail, c.left, 0.0, 1.0, 0.25);
        Field(id)->SetWidth(c.width);
        ASSERT_DOUBLE_EQ(Field(id)->Left() + Field(id)->Width(), c.left + c.width) << c.left;
        // Fields of earlier rows stay in the strip, so the last row also shows that the unselected
        // one reaching 60 is ignored.
        Select({id});
        const int32_t steps = Steps();
        EXPECT_EQ(CheckEdges(), RWStatus::Done) << c.left;
        EXPECT_DOUBLE_EQ(Properties().RequiredWidth(), c.expected) << c.left;
        EXPECT_EQ(Steps(), steps) << c.left;  // the required width keeps no record
    }
}

TEST_F(EdgeCheck, IsDisabledAndDoesNothingOutsideFieldMode) {
    detail->SetHeight(0.25);
    // The bottom, 1.0, lies well below the strip's 0.25, so a command that wrongly ran would
    // change the height.
    const std::string id = AddText(*detail, 0.5, 0.5, 1.0, 0.5);
    Select({id});
    bool enabled = false;
    selection->QueryEditCmd(kCheckEdges, enabled, errorInfo, status);
    EXPECT_TRUE(enabled);

    const double required = Properties().RequiredWidth();
    const int32_t steps = Steps();
    for (const bool wholeDocument : {true, false}) {
        if (wholeDocument) {
            selection->SelectDocument(errorInfo, status);
        } else {
            selection->SelectSubsection(detail, errorInfo, status);
        }
        ASSERT_EQ(status, RWStatus::Done);
        selection->QueryEditCmd(kCheckEdges, enabled, errorInfo, status);
        EXPECT_FALSE(enabled);
        // A disabled command still answers Done, not Failed.
        EXPECT_EQ(CheckEdges(), RWStatus::Done);
    }
    EXPECT_EQ(detail->Height(), 0.25);
    EXPECT_EQ(Properties().RequiredWidth(), required);
    EXPECT_EQ(Steps(), steps);
}

}  // namespace
}  // namespace rw
