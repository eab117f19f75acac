#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace rw
