#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/RWIDPositionIndex.h"

namespace rw {
namespace {

// Positions that share a hash, or whose hashes share their low bits, are told apart by the
// owner's comparison, through the index's growth.
TEST(IDPositionIndex, FindsEachPositionByItsHashAndTheOwnersComparison) {
    const std::vector<std::size_t> hashes = {7, 7, 7 + (std::size_t{1} << 32), 0, 1, 23, 7};
    std::vector<std::string> ids;
    RWIDPositionIndex index;
    for (std::size_t round = 0; round < 5; ++round) {
        for (std::size_t hash : hashes) {
            const auto position = static_cast<uint32_t>(ids.size());
            ids.push_back("id" + std::to_string(position));
            index.Insert(hash + round * 64, position);
        }
    }
    ASSERT_EQ(index.Size(), ids.size());
    for (std::size_t at = 0; at < ids.size(); ++at) {
        const std::size_t hash = hashes[at % hashes.size()] + at / hashes.size() * 64;
        EXPECT_TRUE(index.Contains(hash, [&](uint32_t p) { return ids[p] == ids[at]; })) << at;
        EXPECT_FALSE(index.Contains(hash + 1000, [&](uint32_t p) { return ids[p] == ids[at]; })) << at;
    }
    EXPECT_FALSE(index.Contains(7, [](uint32_t) { return false; }));
    EXPECT_FALSE(RWIDPositionIndex().Contains(7, [](uint32_t) { return true; }));
}

}  // namespace
}  // namespace rw
