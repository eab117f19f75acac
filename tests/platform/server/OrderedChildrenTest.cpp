#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/server/OrderedChildren.h"
#include "support/FailingAllocation.h"

namespace rw::server {
namespace {

struct Item : OrderedSlot {
    explicit Item(int value) : value(value) {}
    int value;
};

std::vector<int> Values(const OrderedChildren<Item>& list) {
    std::vector<int> values;
    for (std::size_t i = 0; i < list.Size(); ++i) values.push_back(list.At(i)->value);
    return values;
}

// Items 0 to count - 1 appended in turn; the caller keeps them alive.
std::vector<std::shared_ptr<Item>> AppendItems(OrderedChildren<Item>& list, int count) {
    std::vector<std::shared_ptr<Item>> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_shared<Item>(i));
        list.Insert(list.Size(), items.back());
    }
    return items;
}

// Rounds of removals, each closed by an insertion: the counts of a round must start from the
// list as the last round left it, not from what the round before counted.
TEST(OrderedChildrenLists, RoundsOfRemovalsKeepTheOthersInOrder) {
    OrderedChildren<Item> list;
    auto items = AppendItems(list, 12);
    struct Round {
        std::vector<int> removed;  // by value, in this order
        int inserted;              // then inserted at the front
        std::vector<int> after;
    };
    const std::vector<Round> rounds = {
        {{0, 5, 11}, 100, {100, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
        {{9, 100, 2}, 101, {101, 1, 3, 4, 6, 7, 8, 10}},
        {{10, 8, 7, 6}, 102, {102, 101, 1, 3, 4}},
    };
    for (const auto& round : rounds) {
        for (const int value : round.removed) {
            const auto& item = *std::find_if(items.begin(), items.end(), [&](const auto& i) { return i->value == value; });
            const auto expected = list.IndexOf(*item);
            ASSERT_TRUE(expected) << value;
            std::size_t index = 99;
            EXPECT_EQ(list.Remove(*item, index), item);
            EXPECT_EQ(index, *expected);
            EXPECT_FALSE(list.Contains(*item));
        }
        items.push_back(std::make_shared<Item>(round.inserted));
        list.Insert(0, items.back());
        EXPECT_EQ(Values(list), round.after);
        for (std::size_t i = 0; i < list.Size(); ++i) EXPECT_EQ(list.IndexOf(*list.At(i)), i);
    }
}

// A list with holes, moved: the new list answers as the old one did, and the old one is empty
// and usable (it must not keep counting holes it no longer has).
TEST(OrderedChildrenLists, AListWithHolesMovesWhole) {
    OrderedChildren<Item> list;
    auto items = AppendItems(list, 6);
    std::size_t index = 0;
    list.Remove(*items[1], index);
    list.Remove(*items[4], index);
    for (const bool assigned : {false, true}) {
        OrderedChildren<Item> source;
        for (const auto& item : list.Items()) source.Insert(source.Size(), item);
        source.Remove(*items[2], index);
        OrderedChildren<Item> moved;
        if (assigned) {
            moved = std::move(source);
        } else {
            moved = OrderedChildren<Item>(std::move(source));
        }
        EXPECT_EQ(Values(moved), (std::vector<int>{0, 3, 5})) << assigned;
        EXPECT_EQ(moved.IndexOf(*items[5]), 2u) << assigned;
        EXPECT_EQ(source.Size(), 0u) << assigned;  // NOLINT(bugprone-use-after-move): left empty on purpose
        source.Insert(0, items[2]);
        EXPECT_EQ(Values(source), (std::vector<int>{2})) << assigned;
    }
}

struct KeyedItem : OrderedSlot {
    explicit KeyedItem(std::string key) : key(std::move(key)) {}
    std::string_view OwnKey() const { return key; }
    std::string key;
};

// Out of memory part-way, an item going into a keyed list leaves the list and its index as they
// were: every allocation the call makes fails in turn, then it succeeds. The index must keep no
// trace of the attempts, or the key would be found with no item in the list.
TEST(OrderedChildrenLists, AKeyedItemThatFindsNoMemoryLeavesTheListAndItsIndexAsTheyWere) {
    if (!test::FailingAllocation::Available()) GTEST_SKIP() << "the sanitizer's run-time owns operator new";
    const struct {
        const char* what;
        bool append;     // AppendNew, else Insert at `at`
        std::size_t at;  // where the item lands
    } cases[] = {
        {"appended as new", true, 4},
        {"inserted first", false, 0},
        {"inserted last", false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyedOrderedList<KeyedItem> list;
        // Four items fill the list's storage (it doubles from one), so the next makes it grow.
        for (const char* key : {"a", "b", "c", "d"}) list.Insert(list.Size(), std::make_shared<KeyedItem>(key));
        const auto item = std::make_shared<KeyedItem>("new");

        const std::size_t failed = test::FailEachAllocation(
            [&] {
                if (c.append) list.AppendNew(item);
                else list.Insert(c.at, item);
            },
            [&] {
                EXPECT_EQ(list.Size(), 4u);
                EXPECT_EQ(list.Find("new"), nullptr);
            });
        EXPECT_GT(failed, 0u);
        ASSERT_EQ(list.Size(), 5u);
        EXPECT_EQ(list.Items().At(c.at), item);
        EXPECT_EQ(list.Find("new"), item);
        EXPECT_EQ(list.Remove("new"), c.at);
        EXPECT_EQ(list.Find("new"), nullptr);
    }
}

}  // namespace
}  // namespace rw::server
