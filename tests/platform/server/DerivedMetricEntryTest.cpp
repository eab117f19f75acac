/*
 * Checks what the server's format factory makes, and how a dataset entry presents a metric put
 * into it. The factory's metric is asked for its formula and looked up in the repository, which
 * must not know it yet. A second metric is placed in an entry by hand and read back through the
 * entry's derived metrics.
 */
#include <gtest/gtest.h>

#include "platform/server/CDatasetCollection.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/server/IDerivedMetricEntry.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"

namespace rw::server {
namespace {

TEST(DerivedMetricEntry, NewMetricsCarryAFormulaAndEntriesFollowTheirMetric) {
    CServerBuilder builder;
    auto sales = builder.AddReport("Sales");
    BandedDefinition banded = builder.AddBandedDefinition("Sales", {{builder.AddAttribute("Region")}});

    // The factory makes metrics to define (not yet in the repository) and format objects only.
    const auto made = builder.Server()->Formats()->NewObject(kTypeMetric, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Type(), kTypeMetric);
    const auto formula = QueryInterface<IFormulaObject>(made);
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->FormulaText(), "");
    EXPECT_FALSE(builder.Server()->Objects()->Find(made->ID()));
    // FailureOf answers 0 when nothing fails, so this accepts any failure number for a report.
    EXPECT_NE(test::FailureOf([&] { builder.Server()->Formats()->NewObject(kTypeReport, nullptr); }), 0);

    banded.definition->OwnDatasets()->Add(sales, true);
    auto& entry = *banded.definition->OwnDatasets()->Entries().back();
    auto summary = std::make_shared<CDerivedMetric>(builder.Server(), builder.Server()->NewObjectID(), "Sum(x)", true);
    entry.Metrics().push_back(summary);
    const auto unit = QueryInterface<IDerivedMetricEntry>(entry.DerivedMetrics().at(0));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->Object(), summary);
    EXPECT_TRUE(unit->AggregateFromBase());
    // Taken while the formula is still Sum(x): reading Avg(x) from it below shows that the
    // expression follows the metric and is no snapshot.
    const auto expression = unit->Expression();
    summary->SetFormulaText("Avg(x)");
    EXPECT_EQ(expression->Text(true), "Avg(x)");
}

}  // namespace
}  // namespace rw::server
