#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/server/InlineKey.h"

namespace rw::server {
namespace {

// Keys on both sides of the room kept inside: a long key lives in a block of its own, which
// copies, moves and assignments must hand over or duplicate, never share.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        "", "K", std::string(31, 'a'), std::string(32, 'b'), std::string(33, 'c'), std::string(200, 'd')};
    return texts;
}

TEST(InlineKeys, CopyAndMoveKeepTheTextOnEitherSideOfTheRoom) {
    for (const auto& text : Texts()) {
        SCOPED_TRACE(text.size());
        InlineKey key(text);
        EXPECT_EQ(key.View(), text);
        EXPECT_EQ(key.Text(), text);
        InlineKey copy(key);
        EXPECT_EQ(copy.View(), text);
        EXPECT_NE(copy.View().data(), key.View().data());
        InlineKey moved(std::move(copy));
        EXPECT_EQ(moved.View(), text);
        EXPECT_EQ(copy.View(), "");  // NOLINT: a moved-from key is empty
        const InlineKey& same = key;
        key = same;
        EXPECT_EQ(key.View(), text);
    }
}

TEST(InlineKeys, AssignmentReplacesAnyKeyWithAnyOther) {
    for (const auto& from : Texts()) {
        for (const auto& to : Texts()) {
            SCOPED_TRACE(std::to_string(from.size()) + " -> " + std::to_string(to.size()));
            InlineKey source(from);
            InlineKey copied(to);
            copied = source;
            EXPECT_EQ(copied.View(), from);
            EXPECT_EQ(source.View(), from);
            InlineKey moved(to);
            moved = std::move(source);
            EXPECT_EQ(moved.View(), from);
            EXPECT_EQ(source.View(), "");  // NOLINT: a moved-from key is empty
            // Each still owns its own text after the other is gone.
            moved = InlineKey();
            EXPECT_EQ(copied.View(), from);
        }
    }
}

}  // namespace
}  // namespace rw::server
