#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/server/NodeFormats.h"

namespace rw::server {
namespace {

using Formats = std::map<int32_t, std::shared_ptr<CFormatObject>>;
using Entries = std::vector<std::pair<int32_t, std::shared_ptr<CFormatObject>>>;

std::shared_ptr<CFormatObject> NewFormat(int32_t n) {
    return std::make_shared<CFormatObject>(std::weak_ptr<CServer>{}, "F" + std::to_string(n));
}

// What `formats` holds, in its own order, against what a map given the same changes holds.
void ExpectSame(const NodeFormats& formats, const Formats& expected) {
    Entries held;
    for (const auto& [index, format] : formats) held.emplace_back(index, format);
    EXPECT_EQ(held, Entries(expected.begin(), expected.end()));
    EXPECT_EQ(formats.empty(), expected.empty());
    for (int32_t index = -2; index <= 6; ++index) {
        const auto found = expected.find(index);
        EXPECT_EQ(formats.At(index), found == expected.end() ? nullptr : found->second) << index;
    }
}

// Each step sets `index` to a new format, or takes it out when `set` is false.
struct Step {
    int32_t index;
    bool set;
};

// Sequences that cross between the one format kept inside and the sorted list: a second index
// below, above or equal to the first, the first taken out while others are held, the list
// emptied and filled again, and a removal of what is not there.
TEST(NodeFormatsOrder, AnswersAsAMapGivenTheSameChanges) {
    const std::vector<std::vector<Step>> cases = {
        {},
        {{1, true}},
        {{1, true}, {1, true}},
        {{1, true}, {1, false}},
        {{2, false}},
        {{1, true}, {2, false}},
        {{3, true}, {1, true}},
        {{1, true}, {3, true}, {2, true}},
        {{1, true}, {3, true}, {1, false}, {2, true}},
        {{1, true}, {3, true}, {3, false}, {1, false}, {4, true}},
        {{5, true}, {2, true}, {5, true}, {2, false}, {5, false}, {1, true}},
        {{0, true}, {1, true}},
        {{1, true}, {0, true}, {-1, true}, {0, false}},
        {{-1, true}, {-1, false}, {0, true}},
    };
    int32_t made = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        NodeFormats formats;
        Formats expected;
        for (const Step& step : cases[c]) {
            auto format = step.set ? NewFormat(++made) : nullptr;
            if (format) {
                expected[step.index] = format;
            } else {
                expected.erase(step.index);
            }
            formats.Set(step.index, std::move(format));
            ExpectSame(formats, expected);
        }
    }
}

TEST(NodeFormatsOrder, LongRunsOfChangesAnswerAsAMap) {
    std::mt19937 random(7);
    NodeFormats formats;
    Formats expected;
    for (int32_t n = 0; n < 400; ++n) {
        const auto index = static_cast<int32_t>(random() % 7) - 1;
        auto format = random() % 3 == 0 ? nullptr : NewFormat(n);
        if (format) {
            expected[index] = format;
        } else {
            expected.erase(index);
        }
        formats.Set(index, std::move(format));
        ExpectSame(formats, expected);
    }
}

TEST(NodeFormatsOrder, LetsGoOfAFormatTakenOutOrReplaced) {
    // Kept inside: replaced, then taken out.
    NodeFormats inside;
    auto replaced = NewFormat(1);
    const std::weak_ptr<CFormatObject> replacedGone = replaced;
    inside.Set(1, std::move(replaced));
    auto removed = NewFormat(2);
    const std::weak_ptr<CFormatObject> removedGone = removed;
    inside.Set(1, std::move(removed));
    EXPECT_TRUE(replacedGone.expired());
    inside.Set(1, nullptr);
    EXPECT_TRUE(removedGone.expired());

    // In the list: the format moved there from inside is still held, then let go when replaced.
    NodeFormats listed;
    auto first = NewFormat(3);
    auto second = NewFormat(4);
    const std::weak_ptr<CFormatObject> firstGone = first;
    const std::weak_ptr<CFormatObject> secondGone = second;
    listed.Set(1, std::move(first));
    listed.Set(2, std::move(second));
    EXPECT_FALSE(firstGone.expired());
    listed.Set(1, NewFormat(5));
    EXPECT_TRUE(firstGone.expired());
    listed.Set(2, nullptr);
    EXPECT_TRUE(secondGone.expired());
}

}  // namespace
}  // namespace rw::server
