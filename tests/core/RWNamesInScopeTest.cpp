#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RWNamesInScope.h"

namespace rw {
namespace {

std::string Name(int n) { return "Text" + std::to_string(n); }

// A name given back keeps an entry at nought; once such entries outnumber the held names they
// are dropped, and what is held, with how many bear it, is as before.
TEST(RWNamesInScope, NamesGivenBackInBulkLeaveTheHeldOnesAndTheirCounts) {
    RWNamesInScope names;
    names.Add("Total");
    names.Add("Total");
    names.Add("total");
    for (int n = 0; n < 5000; ++n) names.Add(Name(n));
    for (int n = 0; n < 5000; ++n) names.Remove(Name(n));
    EXPECT_EQ(names.Size(), 2u);
    for (int n = 0; n < 5000; n += 997) EXPECT_FALSE(names.Contains(Name(n))) << n;
    names.Remove("Total");
    EXPECT_TRUE(names.Contains("Total"));  // one bearer left
    EXPECT_TRUE(names.Contains("total"));
    EXPECT_FALSE(names.Contains("TOTAL"));
    names.Remove("Total");
    EXPECT_FALSE(names.Contains("Total"));
    names.Remove("Total");  // no bearer left: ignored
    names.Add(Name(7));
    names.Rename(Name(7), Name(8));
    EXPECT_FALSE(names.Contains(Name(7)));
    EXPECT_TRUE(names.Contains(Name(8)));
    EXPECT_EQ(names.Size(), 2u);
}

// A gathered walk counts what it was handed as Add would, however many names; a walk that fails
// part-way gives nothing, whatever it handed over before.
TEST(RWNamesInScope, AGatheredWalkCountsEveryBearerAndAFailedOneGivesNothing) {
    struct Case {
        std::vector<std::string> handed;
        bool walked;
    };
    std::vector<std::string> many;  // more than a bulk count asks for ahead, each name twice
    for (int n = 0; n < 3000; ++n) many.insert(many.end(), 2, Name(n));
    const Case cases[] = {
        {{}, true},
        {{"Text1", "text1", "Text1", "Text2"}, true},
        {many, true},
        {{"Text1", "Text2"}, false},
    };
    for (const Case& c : cases) {
        auto names = RWNamesInScope::Gather([&](auto&& add) {
            for (const std::string& name : c.handed) add(name);
            return c.walked;
        });
        ASSERT_EQ(names.has_value(), c.walked) << c.handed.size();
        if (!names) continue;
        RWNamesInScope added;
        for (const std::string& name : c.handed) added.Add(name);
        EXPECT_EQ(names->Size(), added.Size()) << c.handed.size();
        EXPECT_FALSE(names->Contains("TEXT1"));
        for (const std::string& name : c.handed) {
            // Two bearers: one removal leaves the name taken, the second frees it.
            names->Remove(name);
            added.Remove(name);
            EXPECT_EQ(names->Contains(name), added.Contains(name)) << name;
        }
        EXPECT_EQ(names->Size(), 0u);
    }
}

}  // namespace
}  // namespace rw
