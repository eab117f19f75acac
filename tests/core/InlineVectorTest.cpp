#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/InlineVector.h"

namespace rw {
namespace {

// Strings long enough to live on the heap, so a lost or doubled element shows as a leak or a
// double free under the sanitizers, through growth from the inline elements to the heap and on.
TEST(InlineVectorTest, KeepsEveryElementInOrderAcrossGrowthAndTruncation) {
    InlineVector<std::string, 2> texts;
    std::vector<std::string> model;
    for (int i = 0; i < 40; ++i) {
        const std::string text = "an element long enough for the heap, number " + std::to_string(i);
        texts.push_back(text);
        model.push_back(text);
        ASSERT_EQ(texts.size(), model.size());
        ASSERT_EQ(std::vector<std::string>(texts.begin(), texts.end()), model);
        if (i % 7 == 6) {
            texts.truncate(texts.size() - 3);
            model.resize(model.size() - 3);
            ASSERT_EQ(std::vector<std::string>(texts.begin(), texts.end()), model);
        }
    }
    texts.truncate(100);  // larger than the size: nothing changes
    EXPECT_EQ(texts.size(), model.size());
    texts.clear();
    EXPECT_TRUE(texts.empty());
    texts.push_back("after clearing");
    EXPECT_EQ(texts[0], "after clearing");
}

// The element that fills the inline room is copied from the vector itself while it grows: the
// copy is made before the elements move.
TEST(InlineVectorTest, AnElementCopiedFromTheVectorSurvivesTheGrowthItCauses) {
    InlineVector<std::string, 1> texts;
    texts.push_back(std::string(40, 'x'));
    texts.push_back(texts[0]);
    texts.emplace_back(texts[1]);
    ASSERT_EQ(texts.size(), 3u);
    for (const std::string& text : texts) EXPECT_EQ(text, std::string(40, 'x'));
}

struct Refusing {
    explicit Refusing(bool refuse) {
        if (refuse) throw std::runtime_error("refused");
    }
};

// A new element that cannot be made leaves the vector as it was, inline or grown.
TEST(InlineVectorTest, AnElementThatCannotBeMadeLeavesTheVectorAsItWas) {
    InlineVector<Refusing, 2> values;
    values.emplace_back(false);
    EXPECT_THROW(values.emplace_back(true), std::runtime_error);
    EXPECT_EQ(values.size(), 1u);
    values.emplace_back(false);
    EXPECT_THROW(values.emplace_back(true), std::runtime_error);  // at the growth
    EXPECT_EQ(values.size(), 2u);
    values.emplace_back(false);
    EXPECT_EQ(values.size(), 3u);
}

// Shared ownership is neither lost nor doubled: the last hold ends with the vector.
TEST(InlineVectorTest, ElementsEndWithTheVector) {
    const auto held = std::make_shared<int>(7);
    {
        InlineVector<std::shared_ptr<int>, 2> holds;
        for (int i = 0; i < 9; ++i) holds.push_back(held);
        EXPECT_EQ(held.use_count(), 10);
        holds.truncate(4);
        EXPECT_EQ(held.use_count(), 5);
    }
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace rw
