/*
 * Checks the commands that move, size, space and stack selected fields, first through the static
 * rounding and sorting helpers and then on fields of a real document. A typical test places boxes,
 * selects them, runs a command by number, compares positions in selection order and undoes the
 * step. Undo counts and recorded events show that a command makes one step and one notification
 * however many fields it touches. The last fixture swaps in an undo manager with a hook that
 * removes a field in the middle of a command, to show what a partial failure leaves behind. That
 * manager must exist before the document is created.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/SelectionFixture.h"
#include "formatting/CRWDocumentProperties.h"
#include "reportwriting/IUndoManager.h"
#include "reportwriting/IZEPIterator.h"
#include "support/TrackedDocument.h"
#include "tracking/CRWUndoStack.h"
#include "core/CRWStringConcatenator.h"

namespace rw {
namespace {

using C = CRWLayoutCommands;

TEST(GridSnapping, RoundsToTheNearestMultipleAndHalfWayUp) {
    struct Case {
        double value, step, expected;
    };
    // The quotient decides: 1.12 / 0.25 is 4.48 and goes down to 4 steps, or 1.0, while 1.125 /
    // 0.25 is exactly 4.5 and goes up to 5 steps, or 1.25. On the negative side, -0.1 is -0.4
    // steps and ends at zero, and -0.2 is -0.8 steps and ends at -0.25.
    const Case cases[] = {
        {1.12, 0.25, 1.0},  {1.13, 0.25, 1.25}, {1.125, 0.25, 1.25}, {0.1, 0.25, 0.0},
        {0.13, 0.25, 0.25}, {1.0, 0.25, 1.0},   {-0.1, 0.25, 0.0},   {-0.2, 0.25, -0.25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(C::SnapToGrid(c.value, c.step), c.expected) << c.value;
}

TEST(GridSnapping, AStepThatIsNoPositiveNumberLeavesTheValue) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double step : {0.0, -0.25, inf, std::numeric_limits<double>::quiet_NaN()}) {
        // Compared exactly, since the value must come back untouched and not merely close.
        EXPECT_EQ(C::SnapToGrid(1.13, step), 1.13) << step;
    }
}

// The exchange sort the ordering must agree with: ascending, equals never swapped.
void BubbleSort(std::vector<double>& values, std::vector<int32_t>& order) {
    order.resize(values.size());
    // The order starts as the identity and is swapped along with the values, so at the end
    // order[k] is the original index of the k-th smallest value.
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    for (size_t i = 1; i < values.size(); ++i) {
        // Pass i carries the smallest remaining value down to index i - 1. Because i starts at 1,
        // j - 1 cannot wrap below zero, and an empty table never gets here to evaluate size() - 1.
        for (size_t j = values.size() - 1; j >= i; --j) {
            if (values[j] < values[j - 1]) {
                std::swap(values[j], values[j - 1]);
                std::swap(order[j], order[j - 1]);
            }
        }
    }
}

TEST(PositionSorting, GivesTheExchangeSortsResultWithTies) {
    // In the second table the ties must keep their original sequence: the two 0.5 come first as
    // indices 2 and 4, then the three 1.0 as 0, 1 and 3, then 5.
    std::vector<std::vector<double>> tables = {
        {5.0, 0.0, 1.5},
        {1.0, 1.0, 0.5, 1.0, 0.5, 2.0},
        {3.0, 3.0, 3.0},
        {},
        {7.25},
    };
    // The fixed seed makes the drawn table repeatable with the same library. Its 200 values come
    // from only seven different ones, so ties are frequent.
    std::mt19937 random(63);
    std::uniform_int_distribution<int> few(0, 6);
    std::vector<double> drawn(200);
    for (auto& value : drawn) value = few(random) * 0.25;
    tables.push_back(drawn);

    for (const auto& table : tables) {
        auto values = table;
        auto expected = table;
        std::vector<int32_t> order, expectedOrder;
        C::SortArrayOfDoubles(values, order);
        BubbleSort(expected, expectedOrder);
        EXPECT_EQ(values, expected);
        EXPECT_EQ(order, expectedOrder);
    }
}

TEST(PositionSorting, PutsNaNLastWithoutBreakingTheOrder) {
    std::vector<double> values = {2.0, std::numeric_limits<double>::quiet_NaN(), 1.0, 2.0};
    std::vector<int32_t> order;
    C::SortArrayOfDoubles(values, order);
    // Only the order is compared, because NaN is not equal to itself and a comparison of the
    // values would fail. The 1.0 at index 2 leads, the two 2.0 keep their order as 0 and 3, and
    // the NaN at index 1 goes last.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 0, 3, 1}));
}

// Fields of the detail strip (and the header, for mixed containers), selected and commanded.
class LayoutGeometry : public test::Selecting {
protected:
    struct Box {
        double left, top, width, height;
    };
    // Adds one text field per box to `strip` and selects them all, in the order given.
    std::vector<std::string> SelectBoxes(const std::vector<Box>& boxes, CRWSubsection* strip = nullptr) {
        // The ids keep the order of the boxes, so expected values in the tests are listed by box
        // and not by position on the page.
        std::vector<std::string> ids;
        for (const auto& box : boxes) ids.push_back(AddText(strip ? *strip : *detail, box.left, box.top, box.width, box.height));
        selection->SelectFields(ListOf(ids), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return ids;
    }
    std::vector<double> Lefts(const std::vector<std::string>& ids) {
        std::vector<double> values;
        for (const auto& id : ids) values.push_back(Field(id)->Left());
        return values;
    }
    // The plural field-change notifications heard.
    int FieldsNotifications() const {
        int count = 0;
        // Each comparison adds 0 or 1, so events of other kinds are left out of the count.
        for (const auto& heard : recorder->heard) count += heard.id == static_cast<int32_t>(RWDocumentEvent::ChangeFieldsProps);
        return count;
    }
    // Removes a selected field of the detail strip while the selection keeps its ID (a field
    // that does not count as selected is not taken out of the selection).
    RWStatus RemoveBehindTheSelection(const std::string& id) {
        Field(id)->SetState(0);
        auto& fields = *detail->Fields();
        // A local error object keeps this removal from touching the one the fixture passes to
        // commands, which matters when the removal happens in the middle of a command.
        ErrorInfoPtr info;
        return fields.Remove(fields.Data()->RowOf(id), false, info);
    }
    std::vector<double> Tops(const std::vector<std::string>& ids) {
        std::vector<double> values;
        for (const auto& id : ids) values.push_back(Field(id)->Top());
        return values;
    }
};

TEST_F(LayoutGeometry, AlignmentLinesTheFieldsUpOnTheSelectionsEdgeOrCentre) {
    struct Case {
        int32_t command;
        bool horizontal;
        std::vector<double> positions, sizes, expected;
    };
    // For right edges, the fields end at 2.0 and 3.5, so both must end at 3.5 and start at 2.5 and
    // 3.0. For centres, the bounding box runs from 0.0 to 4.0, its middle is 2.0, and widths of
    // 1.0 and 2.0 give lefts of 1.5 and 1.0.
    const Case cases[] = {
        {4, true, {1.0, 2.5, 0.75}, {1.0, 1.0, 1.0}, {0.75, 0.75, 0.75}},  // left edges
        {6, true, {1.0, 3.0}, {1.0, 0.5}, {2.5, 3.0}},                     // right edges
        {3, true, {0.0, 2.0}, {1.0, 2.0}, {1.5, 1.0}},                     // centres of the bounding box
        {8, false, {1.0, 2.5, 0.75}, {0.5, 0.5, 0.5}, {0.75, 0.75, 0.75}}, // tops
        {2, false, {1.0, 3.0}, {1.0, 0.5}, {2.5, 3.0}},                    // bottoms
        {5, false, {0.0, 2.0}, {1.0, 2.0}, {1.5, 1.0}},                    // middles
    };
    for (const auto& c : cases) {
        std::vector<Box> boxes;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            // The position on the other axis is the same for all boxes, so only the axis under
            // test can tell them apart.
            boxes.push_back(c.horizontal ? Box{c.positions[i], 0.0, c.sizes[i], 0.25}
                                         : Box{0.0, c.positions[i], 0.5, c.sizes[i]});
        }
        const auto ids = SelectBoxes(boxes);
        const int32_t steps = document->UndoStack()->UndoCount();
        EXPECT_EQ(Run(c.command), RWStatus::Done) << c.command;
        EXPECT_EQ(c.horizontal ? Lefts(ids) : Tops(ids), c.expected) << c.command;
        // However many fields move, the command adds a single undo step, and undoing that one step
        // must restore them all.
        EXPECT_EQ(document->UndoStack()->UndoCount(), steps + 1) << c.command;
        document->UndoStack()->Undo(1);
        EXPECT_EQ(c.horizontal ? Lefts(ids) : Tops(ids), c.positions) << c.command;
    }
}

TEST_F(LayoutGeometry, VerticalAlignmentNeedsOneContainerAndHorizontalTwoFields) {
    const auto ids = SelectBoxes({{1.0, 0.0, 1.0, 0.25}});
    EXPECT_FALSE(Enabled(4));
    EXPECT_TRUE(Enabled(7));  // the grid takes a single field

    const std::string other = AddText(*header, 2.0, 0.0, 1.0, 0.25);
    // With the fields in two strips, the commands for the horizontal axis stay available and those
    // for the vertical axis do not.
    selection->SelectFields(ListOf({ids[0], other}), errorInfo, status);
    for (int32_t command : {3, 4, 6}) EXPECT_TRUE(Enabled(command)) << command;
    for (int32_t command : {2, 5, 8}) EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_EQ(Run(4), RWStatus::Done);
    EXPECT_EQ(Lefts({ids[0], other}), (std::vector<double>{1.0, 1.0}));

    selection->SelectDocument(errorInfo, status);
    // With the document selected there are no fields to move, so even the grid command, which
    // accepts a single field, is disabled.
    for (int32_t command = 2; command <= 8; ++command) EXPECT_FALSE(Enabled(command)) << command;
}

TEST_F(LayoutGeometry, AlignToGridSnapsHalfWayUpAndAGridOfZeroMovesNothing) {
    document->Properties()->SetGridX(0.25);
    document->Properties()->SetGridY(0.25);
    // The top of 0.6 is 2.4 grid steps and goes down to 0.5; the lefts cover just below, just
    // above and exactly half way.
    const auto ids = SelectBoxes({{1.12, 0.5, 0.5, 0.25}, {1.13, 0.5, 0.5, 0.25}, {1.125, 0.6, 0.5, 0.25}});
    EXPECT_EQ(Run(7), RWStatus::Done);
    EXPECT_EQ(Lefts(ids), (std::vector<double>{1.0, 1.25, 1.25}));
    EXPECT_EQ(Tops(ids), (std::vector<double>{0.5, 0.5, 0.5}));

    // Puts the fields back off the grid first; otherwise a zero grid could not be told from one
    // they already fit.
    document->UndoStack()->Undo(1);
    document->Properties()->SetGridX(0.0);
    document->Properties()->SetGridY(0.0);
    EXPECT_EQ(Run(7), RWStatus::Done);
    EXPECT_EQ(Lefts(ids), (std::vector<double>{1.12, 1.13, 1.125}));
    EXPECT_EQ(Tops(ids), (std::vector<double>{0.5, 0.5, 0.6}));
}

TEST_F(LayoutGeometry, NudgeClampsTheSelectionToTheDocumentOnBothAxes) {
    struct Case {
        bool horizontal;
        double distance;
        std::vector<double> expected;  // Left (horizontal) or Top of the two fields
    };
    // Fields at 1.0 and 3.0, 1.0 wide and high: the selection spans 1.0-4.0 on both axes.
    const Case cases[] = {
        {true, -5.0, {0.0, 2.0}},    {true, 60.0, {53.0, 55.0}},  {true, 0.5, {1.5, 3.5}},
        {false, -5.0, {0.0, 2.0}},   {false, 60.0, {53.0, 55.0}}, {false, -0.25, {0.75, 2.75}},
    };
    for (const auto& c : cases) {
        const auto ids = SelectBoxes({{1.0, 1.0, 1.0, 1.0}, {3.0, 3.0, 1.0, 1.0}});
        recorder->heard.clear();
        selection->Nudge(c.horizontal, c.distance, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(c.horizontal ? Lefts(ids) : Tops(ids), c.expected) << c.distance;
        EXPECT_EQ(c.horizontal ? Tops(ids) : Lefts(ids), (std::vector<double>{1.0, 3.0})) << c.distance;
        // Two fields moved, but listeners hear one notification for the group.
        EXPECT_EQ(FieldsNotifications(), 1) << c.distance;
        document->UndoStack()->Undo(1);
        EXPECT_EQ(Lefts(ids), (std::vector<double>{1.0, 3.0}));
        EXPECT_EQ(Tops(ids), (std::vector<double>{1.0, 3.0}));
    }
}

TEST_F(LayoutGeometry, NudgeAtTheEdgeIsAnEmptyStepAndAZeroOrBadDistanceIsRefused) {
    const auto ids = SelectBoxes({{0.0, 1.0, 1.0, 1.0}});
    const int32_t steps = document->UndoStack()->UndoCount();
    recorder->heard.clear();
    // The field already sits at 0.0, so the distance is cut to zero. That still counts as success
    // and is still announced, unlike a distance that was zero or not finite from the start.
    selection->Nudge(true, -0.25, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps);  // the group held nothing to undo
    EXPECT_EQ(FieldsNotifications(), 1);

    const double inf = std::numeric_limits<double>::infinity();
    for (double distance : {0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        // A fresh error object for each distance, so the check below shows that the refusal itself
        // sets none.
        ErrorInfoPtr info;
        recorder->heard.clear();
        selection->Nudge(true, distance, info, status);
        EXPECT_EQ(status, RWStatus::Failed) << distance;
        EXPECT_FALSE(info) << distance;
        EXPECT_TRUE(recorder->heard.empty()) << distance;
    }
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps);
    EXPECT_EQ(Lefts(ids), (std::vector<double>{0.0}));
}

TEST_F(LayoutGeometry, ResizeHasNoClampAndOneStepForAThousandFields) {
    // All the boxes lie on the same spot, which is fine because only the number of fields matters
    // here.
    std::vector<Box> boxes(1000, Box{0.5, 0.5, 1.0, 0.25});
    const auto ids = SelectBoxes(boxes);
    const int32_t steps = document->UndoStack()->UndoCount();
    recorder->heard.clear();
    selection->Resize(true, 0.5, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(FieldsNotifications(), 1);
    EXPECT_EQ(Field(ids.front())->Width(), 1.5);
    EXPECT_EQ(Field(ids.back())->Width(), 1.5);
    selection->Nudge(false, 0.25, errorInfo, status);
    // One step for the resize and one for the nudge, which is why undoing two steps restores both
    // the width and the top of the last field.
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps + 2);
    document->UndoStack()->Undo(2);
    EXPECT_EQ(Field(ids.back())->Width(), 1.0);
    EXPECT_EQ(Field(ids.back())->Top(), 0.5);

    selection->SelectDocument(errorInfo, status);
    ErrorInfoPtr info;
    // Resizing without selected fields reports a failure but gives no error object.
    selection->Resize(true, 0.5, info, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_FALSE(info);
}

TEST_F(LayoutGeometry, NudgeCommandsStepByTheGridReadAtTheMoment) {
    const auto ids = SelectBoxes({{1.0, 1.0, 1.0, 0.5}});
    // The grid is set after the selection was made, so the commands cannot be using a step stored
    // at that time.
    document->Properties()->SetGridX(0.25);
    document->Properties()->SetGridY(0.125);
    struct Case {
        int32_t command;
        double left, top;
    };
    // The rows build on each other: down by 0.125, left by 0.25, right by 0.25 and up by 0.125,
    // which brings the field back to its start at 1.0, 1.0.
    const Case cases[] = {{116, 1.0, 1.125}, {117, 0.75, 1.125}, {118, 1.0, 1.125}, {119, 1.0, 1.0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Enabled(c.command));
        EXPECT_EQ(Run(c.command), RWStatus::Done) << c.command;
        EXPECT_EQ(Field(ids[0])->Left(), c.left) << c.command;
        EXPECT_EQ(Field(ids[0])->Top(), c.top) << c.command;
    }
    selection->SelectDocument(errorInfo, status);
    for (const auto& c : cases) EXPECT_FALSE(Enabled(c.command)) << c.command;
}

TEST_F(LayoutGeometry, EachCommandCaptionsItsStep) {
    struct Case {
        int32_t command;
        int32_t caption;
    };
    const Case cases[] = {{2, 977},  {3, 978},   {4, 979},   {5, 980},   {6, 981},   {7, 2709},
                          {8, 982},  {41, 3853}, {182, 2708}, {183, 986}, {184, 987}, {185, 988},
                          {186, 989}};
    document->Properties()->SetGridX(0.25);
    document->Properties()->SetGridY(0.25);
    for (const auto& c : cases) {
        // New boxes for each command, with unequal sizes and tops off the grid, so that each
        // command finds something to change. A command that changed nothing would leave no step of
        // its own to read the caption from. Three fields also meet the minimum for distribution.
        SelectBoxes({{1.0, 0.1, 1.0, 0.25}, {2.0, 0.2, 0.5, 0.3}, {4.0, 0.3, 0.75, 0.35}});
        EXPECT_EQ(Run(c.command), RWStatus::Done) << c.command;
        const auto steps = document->UndoStack()->GetUndoIterator();
        // The newest step comes first, so one advance reaches the step of the command just run.
        // Without a step, Current would have nothing to give, hence the ASSERT.
        ASSERT_TRUE(steps->MoveNext());
        EXPECT_EQ(QueryInterface<IUndoStep>(steps->Current())->Caption(), RWResourceText(c.caption)) << c.command;
    }
}

TEST_F(LayoutGeometry, ASelectedFieldThatIsGoneStopsTheCommandBeforeAnythingChanges) {
    const auto ids = SelectBoxes({{1.0, 1.0, 1.0, 0.5}, {2.0, 1.5, 1.0, 0.5}, {3.0, 2.0, 1.0, 0.5}});
    ASSERT_EQ(RemoveBehindTheSelection(ids[2]), RWStatus::Done);
    // With a grid of 0.3 the remaining fields would visibly move if the command began its work:
    // 1.0 would snap to 0.9.
    document->Properties()->SetGridX(0.3);
    const int32_t steps = document->UndoStack()->UndoCount();
    // Cleared after the removal and the grid change, so their own events do not count against the
    // commands.
    recorder->heard.clear();
    // Vertical alignment is disabled instead: the gone field has no container.
    for (int32_t command : {4, 6, 7, 118}) EXPECT_EQ(Run(command), RWStatus::Failed) << command;
    selection->Resize(true, 0.5, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(Lefts({ids[0], ids[1]}), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(Tops({ids[0], ids[1]}), (std::vector<double>{1.0, 1.5}));
    EXPECT_EQ(Field(ids[0])->Width(), 1.0);
    // The missing field is found before the first change, so there is neither a step nor an event.
    // A field that vanishes later, during the walk, leaves partial results instead.
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps);
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(LayoutGeometry, DistributionSpacesEvenlyOrCentresOnStepsWhenTheFieldsOverlap) {
    struct Case {
        int32_t command;
        double pageWidth;
        std::vector<double> lefts, widths, expected;
    };
    // In the first row the span is 6.0 and the widths take 3.0, leaving two gaps of 1.5, so the
    // middle field starts at 0.0 + 1.0 + 1.5 = 2.5. In the overlapping row the centres of the
    // outer fields are 1.0 and 2.0, so the middle centre is 1.5 and its left 0.5. On the page of
    // 7.5, two widths of 4.0 do not fit, and the last field starts at 7.5 - 4.0 = 3.5. On a page
    // of 3.0 that would be -1.0, so it is held at 0.0.
    const Case cases[] = {
        {41, 0.0, {0.0, 1.5, 5.0}, {1.0, 1.0, 1.0}, {0.0, 2.5, 5.0}},
        {41, 0.0, {5.0, 0.0, 1.5}, {1.0, 1.0, 1.0}, {5.0, 0.0, 2.5}},  // placement follows the positions
        {41, 0.0, {0.0, 0.2, 1.0}, {2.0, 2.0, 2.0}, {0.0, 0.5, 1.0}},  // overlap: first and last stay
        {42, 7.5, {2.0, 1.0}, {1.0, 2.0}, {6.5, 0.0}},                 // fits: from 0 to the width
        {42, 7.5, {2.0, 1.0}, {4.0, 4.0}, {3.5, 0.0}},                 // does not fit
        {42, 3.0, {2.0, 1.0}, {4.0, 4.0}, {0.0, 0.0}},                 // the last cannot end at the width
    };
    for (const auto& c : cases) {
        // Zero marks the rows for which the page width plays no part; the document then keeps the
        // width it has.
        if (c.pageWidth > 0) document->Properties()->SetWidth(c.pageWidth);
        std::vector<Box> boxes;
        for (size_t i = 0; i < c.lefts.size(); ++i) boxes.push_back({c.lefts[i], 0.1 * static_cast<double>(i), c.widths[i], 0.25});
        const auto ids = SelectBoxes(boxes);
        ASSERT_TRUE(Enabled(c.command)) << c.command;
        EXPECT_EQ(Run(c.command), RWStatus::Done) << c.command;
        const auto lefts = Lefts(ids);
        // Positions computed from gaps can carry rounding errors, so they are compared with a
        // tolerance. The undone positions below must match exactly.
        for (size_t i = 0; i < lefts.size(); ++i) EXPECT_DOUBLE_EQ(lefts[i], c.expected[i]) << c.command << " " << i;
        document->UndoStack()->Undo(1);
        EXPECT_EQ(Lefts(ids), c.lefts) << c.command;
    }
}

TEST_F(LayoutGeometry, TiesOfTheFirstAndLastFieldGoToTheOtherAxisThenTheSize) {
    // Overlapping fields: the first and the last along the axis stay, so a wrong pick moves one.
    struct Case {
        std::vector<Box> boxes;
        std::vector<double> expected;
    };
    // In both rows the fields cover only 0.0 to 3.0 while their widths add up to 4.5 and 6.0, so
    // they overlap. The expected lefts are the ones they start with.
    const Case cases[] = {
        // Two start at 0.0: the one higher up (selected second) is the first and stays.
        {{{0.0, 0.5, 1.5, 0.25}, {0.0, 0.2, 1.5, 0.25}, {1.5, 0.0, 1.5, 0.25}}, {0.0, 0.0, 1.5}},
        // Two end at 3.0: the wider (selected last) is the last and stays at 0.5.
        {{{0.0, 0.0, 1.5, 0.25}, {1.0, 0.1, 2.0, 0.25}, {0.5, 0.2, 2.5, 0.25}}, {0.0, 1.0, 0.5}},
    };
    for (const auto& c : cases) {
        const auto ids = SelectBoxes(c.boxes);
        EXPECT_EQ(Run(41), RWStatus::Done);
        EXPECT_EQ(Lefts(ids), c.expected);
    }
}

TEST_F(LayoutGeometry, DistributionNeedsThreeFieldsOrTwoOverThePageInOneContainer) {
    auto ids = SelectBoxes({{1.0, 0.0, 1.0, 0.25}, {3.0, 0.0, 1.0, 0.25}});
    // Two fields have nothing between them to space out, but over the page they can still be sent
    // to its two ends.
    EXPECT_FALSE(Enabled(41));
    EXPECT_TRUE(Enabled(42));
    // The third field meets the count for every distribution command, so only its place in another
    // strip can disable them.
    ids.push_back(AddText(*header, 5.0, 0.0, 1.0, 0.25));
    selection->SelectFields(ListOf(ids), errorInfo, status);
    for (int32_t command = 41; command <= 44; ++command) EXPECT_FALSE(Enabled(command)) << command;
}

TEST_F(LayoutGeometry, VerticalDistributionOverThePageUsesTheFirstFieldsSubsection) {
    detail->SetHeight(2.0);
    const auto ids = SelectBoxes({{0.0, 0.5, 1.0, 0.5}, {0.0, 0.25, 1.0, 0.5}});
    EXPECT_EQ(Run(44), RWStatus::Done);
    // The second field is the higher one and goes to 0.0. The first must end at the strip's height
    // of 2.0, so with its own height of 0.5 it starts at 1.5.
    EXPECT_EQ(Tops(ids), (std::vector<double>{1.5, 0.0}));
}

TEST_F(LayoutGeometry, SizingMatchesTheExtremeFieldAndPassesOverLinesAcrossIt) {
    document->Properties()->SetGridX(0.25);
    document->Properties()->SetGridY(0.25);
    auto& fields = *detail->Fields();
    int32_t row = -1;
    const std::string text = AddText(*detail, 0.5, 0.5, 2.0, 0.5);
    ASSERT_EQ(fields.AddShape(3.0, 0.5, 1.0, 0.75, false, row, errorInfo), RWStatus::Done);
    // The row is read at once, because the next add overwrites it; the id stays usable after that.
    const std::string shape = fields.Data()->ID(row);
    ASSERT_EQ(fields.AddLine(5.0, 0.0, 1, 1.5, row, errorInfo), RWStatus::Done);
    const std::string vertical = fields.Data()->ID(row);
    ASSERT_EQ(fields.AddLine(5.0, 0.0, 0, 3.0, row, errorInfo), RWStatus::Done);
    const std::string horizontal = fields.Data()->ID(row);
    ASSERT_EQ(fields.AddLine(5.0, 1.0, 0, 0.5, row, errorInfo), RWStatus::Done);
    const std::string shortLine = fields.Data()->ID(row);
    // These read the fields anew at each call, so the same lambda serves before a command, after
    // it and after an undo.
    const auto widths = [&] { return std::vector<double>{Field(text)->Width(), Field(shape)->Width(), Field(vertical)->Width()}; };
    const auto heights = [&] { return std::vector<double>{Field(shape)->Height(), Field(horizontal)->Height(), Field(shortLine)->Height()}; };

    selection->SelectFields(ListOf({text, shape, vertical}), errorInfo, status);
    const double lineWidth = Field(vertical)->Width();
    EXPECT_EQ(Run(183), RWStatus::Done);
    // Command 183 takes the smallest width. The text shrinks from 2.0 to the shape's 1.0, and the
    // vertical line neither sets the target nor changes.
    EXPECT_EQ(widths(), (std::vector<double>{1.0, 1.0, lineWidth}));
    // Brings the text back to 2.0; without this, 186 would find the largest width to be 1.0 and
    // change nothing.
    document->UndoStack()->Undo(1);
    EXPECT_EQ(Run(186), RWStatus::Done);
    EXPECT_EQ(widths(), (std::vector<double>{2.0, 2.0, lineWidth}));

    // Only the shape counts: it keeps its height and the lines keep theirs.
    selection->SelectFields(ListOf({shape, horizontal, shortLine}), errorInfo, status);
    const auto before = heights();
    EXPECT_TRUE(Enabled(185));
    EXPECT_EQ(Run(185), RWStatus::Done);
    EXPECT_EQ(heights(), before);
    // With only horizontal lines left, no field has a height that counts, so matching heights is
    // disabled. Their widths do count, so 183 stays enabled.
    selection->SelectFields(ListOf({horizontal, shortLine}), errorInfo, status);
    EXPECT_FALSE(Enabled(185));
    EXPECT_FALSE(Enabled(184));
    EXPECT_TRUE(Enabled(183));
}

TEST_F(LayoutGeometry, SizeToGridSnapsPositionsAndSizesSmallOnesToNothing) {
    document->Properties()->SetGridX(0.25);
    document->Properties()->SetGridY(0.5);
    // Sizes snap by the same rule as positions: a width of 0.1 is 0.4 steps of 0.25 and becomes
    // 0.0, while 0.13 is 0.52 steps and becomes 0.25. Vertically the step is 0.5, so a height of
    // 0.8 becomes 1.0 and one of 0.2 becomes 0.0.
    const auto ids = SelectBoxes({{1.12, 0.3, 0.1, 0.8}, {0.5, 0.2, 0.13, 0.2}});
    EXPECT_TRUE(Enabled(182));
    EXPECT_EQ(Run(182), RWStatus::Done);
    EXPECT_EQ(Lefts(ids), (std::vector<double>{1.0, 0.5}));
    EXPECT_EQ(Tops(ids), (std::vector<double>{0.5, 0.0}));
    EXPECT_EQ(Field(ids[0])->Width(), 0.0);
    EXPECT_EQ(Field(ids[1])->Width(), 0.25);
    EXPECT_EQ(Field(ids[0])->Height(), 1.0);
    EXPECT_EQ(Field(ids[1])->Height(), 0.0);
    document->UndoStack()->Undo(1);
    EXPECT_EQ(Field(ids[0])->Width(), 0.1);
    EXPECT_EQ(Lefts(ids), (std::vector<double>{1.12, 0.5}));
}

TEST_F(LayoutGeometry, ZOrderCommandsFollowTheFieldsPlaceInItsContainer) {
    const auto ids = SelectBoxes({{0.0, 0.0, 1.0, 0.25}, {1.0, 0.0, 1.0, 0.25}, {2.0, 0.0, 1.0, 0.25}});
    const auto zOrders = [&] { return std::vector<int32_t>{Field(ids[0])->ZOrder(), Field(ids[1])->ZOrder(), Field(ids[2])->ZOrder()}; };
    ASSERT_EQ(zOrders(), (std::vector<int32_t>{1, 2, 3}));
    // With all three fields selected, none of the stacking commands is available; they are tried
    // on single fields below.
    for (int32_t command = 263; command <= 266; ++command) EXPECT_FALSE(Enabled(command)) << command;

    struct Case {
        size_t selected;
        bool bring, send;
    };
    // The lowest field can only be brought forward, the highest only sent back, and the one
    // between can go either way.
    const Case cases[] = {{0, true, false}, {1, true, true}, {2, false, true}};
    for (const auto& c : cases) {
        selection->SelectFields(ListOf({ids[c.selected]}), errorInfo, status);
        EXPECT_EQ(Enabled(263), c.bring) << c.selected;
        EXPECT_EQ(Enabled(264), c.bring) << c.selected;
        EXPECT_EQ(Enabled(265), c.send) << c.selected;
        EXPECT_EQ(Enabled(266), c.send) << c.selected;
    }

    struct Move {
        int32_t command;
        std::vector<int32_t> expected;
    };
    // The moves follow the second field from 2 to 1, 2, 3 and 1. Command 263 lifts it from 1 to 2,
    // a single place, since the front would be 3. Command 266 takes it from 3 straight to 1, the
    // back.
    const Move moves[] = {{265, {2, 1, 3}}, {263, {1, 2, 3}}, {264, {1, 3, 2}}, {266, {2, 1, 3}}};
    selection->SelectFields(ListOf({ids[1]}), errorInfo, status);
    for (const auto& m : moves) {
        const auto before = zOrders();
        ASSERT_TRUE(Enabled(m.command)) << m.command;
        EXPECT_EQ(Run(m.command), RWStatus::Done) << m.command;
        EXPECT_EQ(zOrders(), m.expected) << m.command;
        document->UndoStack()->Undo(1);
        EXPECT_EQ(zOrders(), before) << m.command;
        // Redone so that the next move starts from this result; the expected orders in the table
        // depend on it.
        document->UndoStack()->Redo(1);
    }
}

// An undo manager that runs the test's hook once, at the first record pushed while it is armed.
class HookedUndoManager : public test::ScriptedUndoManager {
public:
    void Push(const std::shared_ptr<IZEPUndoCommand>& command) override {
        // The hook is taken out before it runs, so records pushed by its own work cannot start it
        // again. It runs before the current record is passed on.
        if (auto hook = std::exchange(onPush, nullptr)) hook();
        test::ScriptedUndoManager::Push(command);
    }
    // Empty means not armed, and pushes then go straight through.
    std::function<void()> onPush;
};

// The document is made on these services, so they come before the fixture's document.
struct HookedUndoServices {
    // The order of these members matters: the services are built from the manager, and the host
    // component from the services, so each must be declared after what it uses.
    std::shared_ptr<HookedUndoManager> manager = std::make_shared<HookedUndoManager>();
    std::shared_ptr<test::ScriptedHostServices> services = [this] {
        auto made = std::make_shared<test::ScriptedHostServices>();
        made->manager = manager;
        return made;
    }();
    ScopedComponent hostComponent{clsid::HostApplication,
                                  [this] { return std::make_shared<test::ScriptedHost>(services); }};
};

// Commands failing part-way: the field after the first one moved is removed from the document
// behind the selection's back, so the walk stops on it.
class GeometryFailingPartWay : protected HookedUndoServices, public LayoutGeometry {
protected:
    std::vector<std::string> SelectThreeAndBreakTheLast() {
        const auto ids = SelectBoxes({{1.0, 1.0, 1.0, 0.5}, {2.0, 1.5, 1.0, 0.5}, {3.0, 2.0, 1.0, 0.5}});
        // Arming changes nothing yet. The command finds all three fields present when it starts,
        // and the last one disappears when the first change is recorded. The id is captured by
        // copy because the hook outlives the local list.
        manager->onPush = [this, last = ids[2]] { RemoveBehindTheSelection(last); };
        return ids;
    }
    std::string DocumentXml() {
        std::shared_ptr<CRWStringConcatenator> buffer;
        document->SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer ? buffer->GetString() : std::string();
    }
};

TEST_F(GeometryFailingPartWay, AnAlignmentKeepsWhatMovedAsOneClosedStep) {
    const auto ids = SelectThreeAndBreakTheLast();
    // Taken while the third field is still there, so the comparison at the end also requires the
    // undo to bring that field back.
    const std::string before = DocumentXml();
    const int32_t steps = document->UndoStack()->UndoCount();
    EXPECT_EQ(Run(6), RWStatus::Failed);
    EXPECT_EQ(manager->openGroups, 0);
    // The target was the right edge of the third field, 3.0 + 1.0 = 4.0, found before that field
    // vanished. The first two fields therefore still line up at 3.0.
    EXPECT_EQ(Lefts({ids[0], ids[1]}), (std::vector<double>{3.0, 3.0}));
    // The removal by the hook falls into the command's open group, so moves and removal form one
    // step and a single undo reverses both.
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps + 1);
    document->UndoStack()->Undo(1);
    EXPECT_EQ(DocumentXml(), before);
}

TEST_F(GeometryFailingPartWay, ANudgeAnnouncesWhatMovedAndGivesTheLockBack) {
    const auto ids = SelectThreeAndBreakTheLast();
    recorder->heard.clear();
    selection->Nudge(true, 0.5, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(manager->openGroups, 0);
    // The two fields reached before the break keep their shift of 0.5; a failure part-way does not
    // roll them back.
    EXPECT_EQ(Lefts({ids[0], ids[1]}), (std::vector<double>{1.5, 2.5}));
    // An ASSERT, because the next line reads the last recorded event and needs one to exist.
    ASSERT_EQ(FieldsNotifications(), 1);
    const auto params = recorder->heard.back().params;
    ASSERT_TRUE(params);

    recorder->heard.clear();
    Field(ids[0])->SetTop(0.25);  // heard: the lock was given back
    EXPECT_FALSE(recorder->heard.empty());
}

}  // namespace
}  // namespace rw
