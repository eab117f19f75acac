#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editing/CRWLayoutCommands.h"

namespace rw {
namespace {

using C = CRWLayoutCommands;

TEST(GridSnapping, RoundsToTheNearestMultipleAndHalfWayUp) {
    struct Case {
        double value, step, expected;
    };
    const Case cases[] = {
        {1.12, 0.25, 1.0},  {1.13, 0.25, 1.25}, {1.125, 0.25, 1.25}, {0.1, 0.25, 0.0},
        {0.13, 0.25, 0.25}, {1.0, 0.25, 1.0},   {-0.1, 0.25, 0.0},   {-0.2, 0.25, -0.25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(C::SnapToGrid(c.value, c.step), c.expected) << c.value;
}

TEST(GridSnapping, AStepThatIsNoPositiveNumberLeavesTheValue) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double step : {0.0, -0.25, inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(C::SnapToGrid(1.13, step), 1.13) << step;
    }
}

// The exchange sort the ordering must agree with: ascending, equals never swapped.
void BubbleSort(std::vector<double>& values, std::vector<int32_t>& order) {
    order.resize(values.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    for (size_t i = 1; i < values.size(); ++i) {
        for (size_t j = values.size() - 1; j >= i; --j) {
            if (values[j] < values[j - 1]) {
                std::swap(values[j], values[j - 1]);
                std::swap(order[j], order[j - 1]);
            }
        }
    }
}

TEST(PositionSorting, GivesTheExchangeSortsResultWithTies) {
    std::vector<std::vector<double>> tables = {
        {5.0, 0.0, 1.5},
        {1.0, 1.0, 0.5, 1.0, 0.5, 2.0},
        {3.0, 3.0, 3.0},
        {},
        {7.25},
    };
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
    EXPECT_EQ(order, (std::vector<int32_t>{2, 0, 3, 1}));
}

}  // namespace
}  // namespace rw
