#include <gtest/gtest.h>

#include "platform/messaging/CMessageFormatter.h"
#include "platform/messaging/CMessageService.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

TEST(MessageFormatter, FillsPlaceholdersInOrder) {
    CMessageFormatter formatter;
    std::vector<Variant> inserts{"Text", 3, 1.5};
    EXPECT_EQ(formatter.Format("Move %1 by %3 (%2 times)", inserts), "Move Text by 1.5 (3 times)");
    EXPECT_EQ(formatter.Format("%4 stays, 100% too", inserts), "%4 stays, 100% too");
    std::vector<Variant> many(12, Variant("x"));
    many[11] = "twelve";
    EXPECT_EQ(formatter.Format("%12!", many), "twelve!");
}

TEST(MessageService, ReadsItsCatalogueAndRefusesUnknownIds) {
    CMessageService service("# comment\n100\tFirst\r\n200\tTwo\\nlines\nbroken line\n");
    EXPECT_EQ(service.GetString(100), "First");
    EXPECT_EQ(service.GetString(200), "Two\nlines");
    EXPECT_THROW(service.GetString(300), RWError);
}

}  // namespace
}  // namespace rw
