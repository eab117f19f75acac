#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/server/NodeKeySet.h"

namespace rw::server {
namespace {

std::string CounterKey(unsigned long long number) {
    char text[40];
    std::snprintf(text, sizeof text, "%032llX", number);
    return text;
}

// Keys of one stem share a run of slots and are told apart by their last character; keys of every
// length and the empty key are held as well, through growth with and without room made first.
TEST(NodeKeySet, HoldsEachKeyOnceThroughGrowth) {
    NodeKeySet keys;
    keys.Reserve(100);
    for (unsigned long long number = 1; number <= 20000; ++number) ASSERT_TRUE(keys.Insert(CounterKey(number))) << number;
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(keys.Insert(std::string(size_t(i % 70), 'k') + std::to_string(i))) << i;
    EXPECT_TRUE(keys.Insert(""));
    EXPECT_FALSE(keys.Insert(""));
    for (unsigned long long number = 1; number <= 20000; ++number) {
        ASSERT_FALSE(keys.Insert(CounterKey(number))) << number;
    }
    for (int i = 0; i < 3000; ++i) ASSERT_FALSE(keys.Insert(std::string(size_t(i % 70), 'k') + std::to_string(i))) << i;
    // Lower-case and letters past F: other keys, not the counters they look like.
    EXPECT_TRUE(keys.Insert("000000000000000000000000000000ff"));
    EXPECT_TRUE(keys.Insert("0000000000000000000000000000000G"));
    EXPECT_FALSE(keys.Insert("000000000000000000000000000000FF"));
}

}  // namespace
}  // namespace rw::server
