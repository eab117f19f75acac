#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/server/CDatasetCollection.h"
#include "platform/server/CServerBuilder.h"
#include "support/FailingAllocation.h"

namespace rw::server {
namespace {

// Out of memory part-way, an entry going in leaves the list and its index as they were, and the
// entry with the caller: every allocation the call makes fails in turn, then it succeeds. The
// index must not keep a trace of the attempts: with every entry of the report taken out again,
// the report's ID is free.
TEST(DatasetCollection, AnEntryThatFindsNoMemoryLeavesTheListAndItsIndexAsTheyWere) {
    if (!test::FailingAllocation::Available()) GTEST_SKIP() << "the sanitizer's run-time owns operator new";
    struct Case {
        const char* what;
        bool append;     // AppendUnlessHeld, else Insert at `at`
        std::size_t at;  // where the entry lands
        bool held;       // of a report with an entry already (the second of the four)
    };
    const Case cases[] = {
        {"appended, of a new report", true, 4, false},
        {"put back first, of a new report", false, 0, false},
        {"put back between, of a report with an entry", false, 3, true},
        {"put back last, of a report with an entry", false, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CServerBuilder builder;
        CDatasetCollection datasets;
        std::vector<std::shared_ptr<CReport>> reports;
        // Four entries fill the list's storage (it doubles from one), so the next makes it grow.
        for (int i = 0; i < 4; ++i) {
            reports.push_back(builder.AddReport("Report " + std::to_string(i)));
            datasets.Add(reports.back(), false);
        }
        const auto report = c.held ? reports[1] : builder.AddReport("New");
        const std::optional<std::size_t> heldAt = c.held ? std::optional<std::size_t>(1) : std::nullopt;
        const auto before = datasets.Entries();
        auto entry = std::make_shared<CDatasetDefinition>(report);
        const auto hash = CDatasetCollection::ReportHash(entry->ReportID());

        const std::size_t failed = test::FailEachAllocation(
            [&] {
                if (c.append) EXPECT_TRUE(datasets.AppendUnlessHeld(std::move(entry), hash));
                else datasets.Insert(c.at, entry);
            },
            [&] {
                EXPECT_EQ(datasets.Entries(), before);
                EXPECT_EQ(datasets.IndexOf(report->ID()), heldAt);
                ASSERT_NE(entry, nullptr);
            });
        EXPECT_GT(failed, 0u);
        ASSERT_EQ(datasets.Entries().size(), before.size() + 1);

        auto after = before;
        after.insert(after.begin() + static_cast<std::ptrdiff_t>(c.at), datasets.Entries()[c.at]);
        EXPECT_EQ(datasets.Entries(), after);
        EXPECT_EQ(datasets.Entries()[c.at]->Report(), report);
        EXPECT_EQ(datasets.IndexOf(report->ID()), heldAt.value_or(c.at));
        while (const auto index = datasets.IndexOf(report->ID())) datasets.RemoveAt(*index);
        EXPECT_TRUE(datasets.AppendUnlessHeld(std::make_shared<CDatasetDefinition>(report), hash));
    }
}

// Taking out the entry a report is indexed by, among three of that report, allocates nothing:
// the entry has left the list by then, and a failure could not put it back. (A list's first
// removal makes room of its own, so another entry goes first.)
TEST(DatasetCollection, TakingOutTheEntryAReportIsIndexedByAllocatesNothing) {
    if (!test::FailingAllocation::Available()) GTEST_SKIP() << "the sanitizer's run-time owns operator new";
    CServerBuilder builder;
    CDatasetCollection datasets;
    const auto report = builder.AddReport("Report");
    datasets.Add(builder.AddReport("Other"), false);
    for (int i = 0; i < 3; ++i) datasets.Add(report, false);
    const auto entries = datasets.Entries();
    datasets.RemoveAt(0);
    {
        const test::FailingAllocation fail(0);
        EXPECT_EQ(datasets.RemoveAt(0), entries[1]);
    }
    EXPECT_EQ(datasets.IndexOf(report->ID()), 0u);
    EXPECT_EQ(datasets.RemoveAt(0), entries[2]);
    EXPECT_EQ(datasets.IndexOf(report->ID()), 0u);
    EXPECT_EQ(datasets.RemoveAt(0), entries[3]);
    EXPECT_EQ(datasets.IndexOf(report->ID()), std::nullopt);
}

}  // namespace
}  // namespace rw::server
