/*
 * Checks which units a selector offers as its source and how it resolves a source ID when two
 * datasets hold the same units. The constructor completes the second report and adds it to the
 * definition before SetUp() runs, and SetUp() then binds a selector to a row of a table built by
 * hand. The tests ask that selector for its list and for the unit behind an ID.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/DataSourcesFixture.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldSelector.h"
#include "support/FieldKindEntry.h"

namespace rw::test {
namespace {

using Strings = std::vector<std::string>;

// A selector bound to a row of its own table in a document whose datasets Sales and Regions share
// the attribute Region.
class SelectorSources : public DataSources {
protected:
    SelectorSources() {
        // The same units get other aliases in this second report; "Area" and "Periods" must not
        // turn up in the offered list.
        regions->AddWorkingSetObject(region, "Area");
        regions->AddWorkingSetObject(consolidation, "Periods");
        banded.definition->OwnDatasets()->Add(regions, true);
    }
    void SetUp() override {
        DataSources::SetUp();
        document->Storage()->Add2("F", document->ID(), errorInfo, status);
        table->Construct(*document, "F", errorInfo, status);
        // The table belongs to no registered collection: the registry keeps a stand-in.
        KindEntry standIn(RWFieldType::Selector, &MakeStandIn);
        // AddNew() fills in the row that Initialize() then binds the selector to, so the table has
        // to be constructed and the row added first.
        int32_t row = -1;
        table->AddNew(RWFieldType::Selector, row, errorInfo, 0, status);
        ASSERT_EQ(status, RWStatus::Done);
        selector->Initialize(*document, table, row, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    Strings Offered(int32_t property) {
        std::vector<Variant> values;
        selector->QuerySupportedValues(property, values);
        Strings texts;
        for (const auto& value : values) texts.push_back(value.ToString());
        return texts;
    }

    std::shared_ptr<server::CReport> regions = builder.AddReport("Regions");
    std::shared_ptr<CRWFieldsData> table = std::make_shared<CRWFieldsData>();
    std::shared_ptr<CRWFieldSelector> selector = std::make_shared<CRWFieldSelector>();
};

TEST_F(SelectorSources, ASharedUnitIsOfferedOnceWithTheFirstAliasAndMetricsNever) {
    // Each text is an ID, a tab and an alias.
    EXPECT_EQ(Offered(134), (Strings{region->ID() + "\tRegion Name", customGroup->ID() + "\tTop",
                                     consolidation->ID() + "\tQuarters"}));
    std::vector<Variant> values{Variant("mine")};
    selector->QuerySupportedValues(999, values);
    EXPECT_EQ(values.size(), 1U);  // no list: the caller's stays as it was
}

TEST_F(SelectorSources, TheSourceIsTheFirstDatasetsUnitOfThatID) {
    selector->SetSelectorSourceID(consolidation->ID());
    EXPECT_EQ(selector->SelectorSource(), consolidation);
    // This unit is missing from the offered list yet still resolves, so resolving is not limited
    // to what is offered.
    selector->SetSelectorSourceID(revenue->ID());
    EXPECT_EQ(selector->SelectorSource(), revenue);
    // An ID that matches no unit is accepted by the setter and resolves to null.
    selector->SetSelectorSourceID("00000000000000000000000000000ABC");
    EXPECT_EQ(selector->SelectorSource(), nullptr);
    selector->SetSelectorSourceID("");
    EXPECT_EQ(selector->SelectorSource(), nullptr);
}

}  // namespace
}  // namespace rw::test
