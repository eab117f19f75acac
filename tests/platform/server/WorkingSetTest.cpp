/*
 * Checks how a report's working set is answered through a document instance and how the report's
 * template is built from it. The fixture gives one report five aliased objects and makes it the
 * document's own dataset, and each test starts from a fresh copy of that setup. Two tests add an
 * object or report to the same server to show that being there is not enough to be found.
 */
#include <gtest/gtest.h>

#include "platform/server/CDocumentInstance.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"

namespace rw::server {
namespace {

using test::FailureOf;

class WorkingSet : public ::testing::Test {
protected:
    WorkingSet() {
        for (const auto& object : objects) report->AddWorkingSetObject(object, object->Name() + " alias");
        definition->OwnDatasets()->Add(report, true);
    }

    // Members are built in declaration order, so the builder must stay first and the definition
    // before the instance that takes it. The constructor body adds the dataset only after that.
    CServerBuilder builder;
    std::shared_ptr<CReport> report = builder.AddReport("Sales");
    std::shared_ptr<CServerObject> objects[5] = {
        builder.AddAttribute("Region"), builder.AddObject(kTypeMetric, "Revenue"),
        builder.AddObject(kTypeCustomGroup, "Top"), builder.AddObject(kTypeMetric, "Cost"),
        builder.AddObject(10, "Other")};
    std::shared_ptr<CDocumentDefinition> definition = builder.AddDefinition("Document");
    CDocumentInstance instance{definition};
};

TEST_F(WorkingSet, AnswersAliasesInAndOutOfOrder) {
    const auto set = std::dynamic_pointer_cast<IWorkingSet>(instance.ReportInstance(report->ID())->Workingset());
    ASSERT_TRUE(set);
    const auto list = set->ObjectList(0, nullptr);
    ASSERT_EQ(list->Count(), 5);
    // The list answers the object's own name; only Alias answers "Cost alias".
    EXPECT_EQ(list->Item(Variant(objects[3]->ID()))->Name(), "Cost");
    EXPECT_EQ(set->Alias(objects[3]), "Cost alias");  // out of order
    EXPECT_EQ(set->Alias(objects[0]), "Region alias");
    EXPECT_EQ(set->Alias(objects[1]), "Revenue alias");  // in order again
    EXPECT_EQ(set->Alias(objects[4]), "Other alias");
    EXPECT_EQ(FailureOf([&] { set->Alias(builder.AddObject(kTypeMetric, "Elsewhere")); }), failures::BadIndex);
}

TEST_F(WorkingSet, OnlyTheDocumentsDatasetsHaveReportInstances) {
    EXPECT_EQ(FailureOf([&] { instance.ReportInstance(builder.AddReport("Unlisted")->ID()); }),
              failures::ObjectNotFound);
}

TEST_F(WorkingSet, TheTemplateHasAUnitPerObjectAndOneMetricsUnitWhereTheFirstMetricStands) {
    const auto units = report->Template()->Units();
    // Revenue and Cost share one unit, at index 1 where Revenue stands. That would leave four
    // units for five objects, so the count of 3 means that one object gets none.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0]->UnitType(), 1);
    EXPECT_EQ(units[1]->UnitType(), 3);
    EXPECT_EQ(units[2]->UnitType(), 4);
    const auto metrics = std::dynamic_pointer_cast<ITemplateMetricsUnit>(units[1]->Details())->TemplateMetrics();
    ASSERT_EQ(metrics.size(), 2u);
    EXPECT_EQ(metrics[1], objects[3]);
    report->MarkDeleted();
    EXPECT_EQ(FailureOf([&] { report->Template(); }), failures::ObjectNotFound);
}

}  // namespace
}  // namespace rw::server
