#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/FlatKeyIndex.h"

namespace rw {
namespace {

// Random insertions and removals against std::map: removals close their runs (entries that had
// wrapped past the end of the array included), so every key stays findable. Keys of one stem lie
// side by side, and those whose last characters agree in their low bits ("1", "A", "Q", "a", "q")
// share their hash.
TEST(FlatKeyIndexTest, AgreesWithAMapThroughInsertionsAndRemovals) {
    std::vector<std::string> keys;
    for (int i = 0; i < 600; ++i) keys.push_back("key " + std::to_string(i * 7919 % 1000));
    for (int stem = 0; stem < 12; ++stem) {
        for (const char last : std::string("1AQaq0@Pp")) {
            keys.push_back(std::string("stem ").append(std::to_string(stem)).append(1, last));
        }
    }
    std::mt19937 random(7);
    FlatKeyIndex<int> index;
    std::map<std::string, int> model;
    for (int step = 0; step < 20000; ++step) {
        const std::string& key = keys[random() % keys.size()];
        if (random() % 3 == 0) {
            ASSERT_EQ(index.Erase(key), model.erase(key) == 1) << key;
        } else {
            const auto [value, added] = index.Insert(key, step);
            const auto [held, modelAdded] = model.emplace(key, step);
            ASSERT_EQ(added, modelAdded) << key;
            ASSERT_EQ(*value, held->second) << key;
        }
        ASSERT_EQ(index.Size(), model.size());
    }
    for (const std::string& key : keys) {
        const auto found = model.find(key);
        const int* value = index.Find(key);
        ASSERT_EQ(value != nullptr, found != model.end()) << key;
        if (value) {
            EXPECT_EQ(*value, found->second) << key;
        }
    }
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(keys[0]), nullptr);
}

// The hash reads every byte of a key, whatever its length (short keys are read in overlapping
// pieces): changing any one byte changes it, hashed whole or with neighbouring homes.
TEST(FlatKeyIndexTest, EveryByteOfAKeyCountsInItsHash) {
    for (std::size_t size = 1; size <= 40; ++size) {
        const std::string key(size, 'k');
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = key;
            other[at] = 'j';
            EXPECT_NE(flatkeys::Hash<false>(other), flatkeys::Hash<false>(key)) << size << " " << at;
            EXPECT_NE(flatkeys::Hash<true>(other), flatkeys::Hash<true>(key)) << size << " " << at;
        }
    }
}

// A set keeps its own copies: the caller's strings may go, across many storage blocks.
TEST(FlatKeyIndexTest, KeySetHoldsItsOwnCopies) {
    KeySet set;
    set.Reserve(10);
    for (int i = 0; i < 5000; ++i) {
        std::string key(100, 'k');
        key += std::to_string(i);
        ASSERT_TRUE(set.Insert(key));
    }
    EXPECT_EQ(set.Size(), 5000u);
    for (int i = 0; i < 5000; ++i) {
        const std::string key = std::string(100, 'k') + std::to_string(i);
        ASSERT_TRUE(set.Contains(key)) << i;
        ASSERT_FALSE(set.Insert(key)) << i;
    }
    EXPECT_FALSE(set.Contains(std::string(100, 'k')));
    EXPECT_TRUE(set.Insert(""));
    EXPECT_TRUE(set.Contains(""));
    EXPECT_EQ(set.Size(), 5001u);
}

// A map keeps its own copies too; Add keeps the first value of a key, Assign the last.
TEST(FlatKeyIndexTest, KeyMapAddKeepsAndAssignReplaces) {
    KeyMap<std::string> map;
    for (int i = 0; i < 3000; ++i) {
        std::string key = std::string(40, 'm') + std::to_string(i);
        ASSERT_TRUE(map.Add(key, "first " + std::to_string(i)));
        ASSERT_FALSE(map.Add(key, "ignored"));
        if (i % 2 == 0) map.Assign(key, "last " + std::to_string(i));
    }
    map.Assign("new", "assigned");
    EXPECT_EQ(map.Size(), 3001u);
    for (int i = 0; i < 3000; ++i) {
        const std::string* value = map.Find(std::string(40, 'm') + std::to_string(i));
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, (i % 2 == 0 ? "last " : "first ") + std::to_string(i));
    }
    ASSERT_NE(map.Find("new"), nullptr);
    EXPECT_EQ(*map.Find("new"), "assigned");
    EXPECT_EQ(map.Find(std::string(40, 'm')), nullptr);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Find("new"), nullptr);
    EXPECT_TRUE(map.Add("new", "again"));
    EXPECT_EQ(*map.Find("new"), "again");
}

// Keys taken out leave their bytes behind until those outweigh the live keys; the pass that then
// copies the live keys into fresh blocks must keep every key and its value (keys of 200 bytes, so
// that the run makes several such passes), and the map stays usable after.
TEST(FlatKeyIndexTest, KeyMapKeepsItsKeysThroughRemovals) {
    const auto keyOf = [](unsigned i) { return std::string(200, 'r') + std::to_string(i % 1500); };
    std::mt19937 random(3);
    KeyMap<int> map;
    std::map<std::string, int> model;
    for (int step = 0; step < 30000; ++step) {
        const std::string key = keyOf(random());
        if (random() % 2 == 0) {
            ASSERT_EQ(map.Erase(key), model.erase(key) == 1) << key;
        } else {
            ASSERT_EQ(map.Add(key, step), model.emplace(key, step).second) << key;
        }
        ASSERT_EQ(map.Size(), model.size());
    }
    for (unsigned i = 0; i < 1500; ++i) {
        const std::string key = keyOf(i);
        const auto found = model.find(key);
        const int* value = map.Find(key);
        ASSERT_EQ(value != nullptr, found != model.end()) << i;
        if (value) {
            EXPECT_EQ(*value, found->second) << i;
        }
    }
    for (const auto& [key, value] : model) ASSERT_TRUE(map.Erase(key)) << key;
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_TRUE(map.Add(keyOf(0), 1));
    EXPECT_EQ(*map.Find(keyOf(0)), 1);
}

}  // namespace
}  // namespace rw
