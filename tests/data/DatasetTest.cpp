/*
 * Tests how a dataset answers from what it read of its report, and how the list loads, finds,
 * writes and drops datasets. A dataset keeps its working set from when it was read, while its
 * derived metrics come from its entry in the definition, so removing that entry loses the second
 * and not the first. A new entry in the definition reaches the list with the next Load; tests that
 * look up such a dataset load first, and one leaves the Load out to get a mismatch. Load replaces
 * the list and does not add to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "data/CRWDatasetsFace.h"
#include "data/CRWDerivedMetrics.h"
#include "data/DataSourcesFixture.h"

namespace rw::test {
namespace {

using Dataset = DataSources;

// Positions run from 1 to Count. The order is kept, so the caller can check the order of the units
// too.
std::vector<std::string> IDs(IServerObjectList& list) {
    std::vector<std::string> ids;
    for (int32_t position = 1; position <= list.Count(); ++position) ids.push_back(list.Item(Variant(position))->ID());
    return ids;
}

TEST_F(Dataset, KeepsTheWorkingSetLessType10AndItsUnitsLessType14AndEmbeddedObjects) {
    EXPECT_EQ(dataset->ID(), sales->ID());
    EXPECT_EQ(dataset->Name(), "Sales");
    // The six are the four units below plus noUnit and embedded, which are known as objects but
    // not as units.
    EXPECT_EQ(dataset->DatasetObjects().size(), 6u);  // all but the object of type 10
    EXPECT_THAT(IDs(*dataset->GetWorkingSetUnits()),
                testing::ElementsAre(region->ID(), revenue->ID(), customGroup->ID(), consolidation->ID()));

    EXPECT_FALSE(dataset->Exists(skipped));
    EXPECT_TRUE(dataset->Exists(noUnit));
    EXPECT_TRUE(dataset->Exists(embedded));
    EXPECT_EQ(dataset->GetAlias(embedded), "Embedded");
    EXPECT_EQ(dataset->GetUnit(noUnit->ID()), nullptr);
    EXPECT_EQ(dataset->GetUnit(embedded->ID()), nullptr);
    // The very same object comes back, not a copy with the same ID.
    EXPECT_EQ(dataset->GetUnit(revenue->ID()), revenue);
}

TEST_F(Dataset, KnowsItsDerivedMetricsByIDButNotAsUnits) {
    EXPECT_TRUE(dataset->Exists(margin));
    EXPECT_EQ(dataset->GetAlias(margin), "Margin");
    // A derived metric has an alias but no unit, so a caller that needs a unit must allow for null
    // here.
    EXPECT_EQ(dataset->GetUnit(margin->ID()), nullptr);
    EXPECT_EQ(dataset->DerivedMetrics()->Count(), 1);
}

TEST_F(Dataset, ComparesObjectIDsExactly) {
    auto other = builder.AddObject(server::kTypeMetric, "Other", "abc");
    sales->AddWorkingSetObject(other, "Other");
    // Built but not put into any working set, so its ID matches nothing except "abc", and that
    // just when case is ignored.
    auto upper = builder.AddObject(server::kTypeMetric, "Upper", "ABC");
    EXPECT_FALSE(dataset->Exists(upper));  // read once, and "ABC" is not "abc" anyway
    EXPECT_EQ(dataset->GetAlias(upper), "");
    EXPECT_EQ(dataset->GetUnit("ABC"), nullptr);
}

TEST_F(Dataset, WithoutItsDefinitionEntryAnswersFromItsRecordsAndReports) {
    // RemoveAt counts from 0, so this takes out the entry of sales, which comes first.
    banded.definition->OwnDatasets()->RemoveAt(0);
    EXPECT_TRUE(dataset->Exists(revenue));
    // The metric is looked up through the entry, which is gone; revenue is still found because it
    // was read with the working set.
    EXPECT_FALSE(dataset->Exists(margin));
    EXPECT_EQ(dataset->GetAlias(margin), "");
    // The missing entry is reported and not raised: the caller gets "not found" or an empty alias.
    EXPECT_FALSE(reporter->Records().empty());
}

TEST_F(Dataset, JoinBehaviourIsAlwaysZeroAndWrittenAsZero) {
    dataset->SetJoinBehavior(1);
    EXPECT_EQ(dataset->JoinBehavior(), 0);
    CRWStringConcatenator buffer;
    // Text already in the buffer, to show that the dataset is written after it and does not
    // replace it.
    buffer.Append("<x/>", errorInfo, status);
    dataset->SaveToXML(buffer, errorInfo, status);
    EXPECT_EQ(buffer.GetString(),
              "<x/><eDS aID=\"" + sales->ID() + "\" aOID=\"" + sales->ID() + "\" aJB=\"0\"/>");
}

TEST_F(Dataset, AnEmptyWorkingSetGivesNoRecordsAndNoUnits) {
    auto empty = builder.AddReport("Empty");
    banded.definition->OwnDatasets()->Add(empty, false);
    datasets->Load(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // The empty report was added after sales, so it is a dataset of its own next to the fixture's.
    const auto second = datasets->Item(empty->ID());
    EXPECT_TRUE(second->DatasetObjects().empty());
    EXPECT_EQ(second->GetWorkingSetUnits()->Count(), 0);
    EXPECT_EQ(second->GetUnit(revenue->ID()), nullptr);
}

// The template lookup of the sorts read from XML: by unit type, first metrics unit only.
TEST_F(Dataset, FindsTemplateObjectsByTypeAndID) {
    struct Case {
        std::string id;
        int32_t type;
        bool found;
    };
    // Both the ID and the type have to fit: revenue is found as a metric and not as an attribute.
    // noUnit is refused here although Exists knows it, since it has no unit in the template.
    const Case cases[] = {
        {region->ID(), server::kTypeAttribute, true},
        {revenue->ID(), server::kTypeMetric, true},
        {customGroup->ID(), server::kTypeCustomGroup, true},
        {consolidation->ID(), server::kTypeConsolidation, true},
        {revenue->ID(), server::kTypeAttribute, false},  // a metric's ID asked as an attribute
        {margin->ID(), server::kTypeMetric, false},      // derived metrics are not in the template
        {noUnit->ID(), 14, false},
    };
    for (const Case& c : cases) {
        const auto object = dataset->GetVKBObjectFromTemplate(c.id, c.type);
        EXPECT_EQ(object != nullptr, c.found) << c.id << " " << c.type;
        // The ID is compared just when an object came back; a wrong null has already been caught
        // by the line above.
        if (object) {
            EXPECT_EQ(object->ID(), c.id);
        }
    }
}

// ---- The list ----

TEST_F(Dataset, TheListIsKeyedWithoutCaseAndRaisesOutsideItsPositions) {
    banded.definition->OwnDatasets()->Add(builder.AddReport("North", "NorthReport"), false);
    datasets->Load(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // IDs of datasets are matched without regard to case, unlike the IDs of the objects inside a
    // dataset, where "ABC" is not "abc".
    ASSERT_TRUE(datasets->Exists("northREPORT"));
    EXPECT_EQ(datasets->Item("NORTHREPORT")->ID(), "NorthReport");
    EXPECT_EQ(datasets->Item("nothing"), nullptr);
    EXPECT_EQ(datasets->ItemByIndex(2)->ID(), "NorthReport");
    // The list holds two datasets, so 0 and 3 lie just outside its positions. A position out of
    // range raises, while an unknown ID merely answers null.
    EXPECT_THROW(datasets->ItemByIndex(0), RWError);
    EXPECT_THROW(datasets->ItemByIndex(3), RWError);
}

// The walk asks for datasets some way ahead of the one it writes: every count, short of that
// distance, at it and past it, writes each dataset once, in the list's order.
TEST_F(Dataset, TheListWritesEveryDatasetOnceInOrderWhateverItsCount) {
    std::string expected = "<eDS aID=\"" + sales->ID() + "\" aOID=\"" + sales->ID() + "\" aJB=\"0\"/>";
    // Starts at 1 because sales is in the definition already.
    int32_t count = 1;
    // The counts lie around 32 and 64, and 130 is more than twice the larger of them.
    for (const int32_t wanted : {2, 31, 32, 33, 63, 64, 65, 130}) {
        // The definition grows from pass to pass and `expected` with it: for 31 after 2, the loop
        // adds the 29 reports numbered 2 to 30.
        for (; count < wanted; ++count) {
            const auto report = builder.AddReport("Report " + std::to_string(count));
            banded.definition->OwnDatasets()->Add(report, false);
            expected += "<eDS aID=\"" + report->ID() + "\" aOID=\"" + report->ID() + "\" aJB=\"0\"/>";
        }
        datasets->Load(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        // The same list is loaded again in each pass, so this would also show a Load that added to
        // the old datasets.
        ASSERT_EQ(datasets->Count(), wanted);
        CRWStringConcatenator buffer;
        datasets->SaveToXML(buffer, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        EXPECT_EQ(buffer.GetString(), expected) << wanted << " datasets";
    }
}

TEST_F(Dataset, TheIteratorKeepsItsCountAndAnswersNothingForAGonePosition) {
    std::shared_ptr<IZEPIterator> iterator;
    datasets->GetIterator(iterator, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Emptied after the iterator was made. The iterator still offers the one position it counted,
    // and then ends.
    datasets->Clear();
    EXPECT_EQ(datasets->Count(), 0);
    ASSERT_TRUE(iterator->MoveNext());
    EXPECT_EQ(iterator->Current(), nullptr);  // reported, nothing returned
    EXPECT_FALSE(reporter->Records().empty());
    EXPECT_FALSE(iterator->MoveNext());
}

TEST_F(Dataset, TheHostWalksTheDatasetsFaces) {
    const auto face = datasets->Face();
    // The face is made once and then kept, so the host can compare faces by identity.
    EXPECT_EQ(face, datasets->Face());
    const auto iterator = face->GetIterator();
    ASSERT_TRUE(iterator->MoveNext());
    const auto item = QueryInterface<IZEPRWDataset>(iterator->Current());
    ASSERT_TRUE(item);
    // The walk and the lookup by ID lead to the same face.
    EXPECT_EQ(item, face->Item(sales->ID()));
    EXPECT_EQ(item->ID(), sales->ID());
    // The name is put in brackets because it contains a blank, and in braces because the second
    // argument asks for them.
    EXPECT_EQ(item->GetText(region, true), "{[Region Name]}");
    EXPECT_FALSE(iterator->MoveNext());
}

TEST_F(Dataset, LoadKeepsTheDatasetsReadBeforeAFailure) {
    auto gone = builder.AddReport("Gone");
    banded.definition->OwnDatasets()->Add(gone, false);
    // Marked after its entry is in the definition. As it comes second, sales has been read by the
    // time Load fails.
    gone->MarkDeleted();
    datasets->Load(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    // The list is not emptied on failure, so a caller that gets Failed can still find datasets in
    // it.
    EXPECT_EQ(datasets->Count(), 1);
    EXPECT_TRUE(datasets->Exists(sales->ID()));
}

TEST_F(Dataset, SaveNeedsADatasetForEveryEntry) {
    datasets->Save(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    // Added without a Load, so the definition has an entry for which the list has no dataset.
    banded.definition->OwnDatasets()->Add(builder.AddReport("Unlisted"), false);
    datasets->Save(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
}

TEST_F(Dataset, HasInvalidsWhenAReportCanNoLongerBeRead) {
    EXPECT_FALSE(datasets->HasInvalids());
    sales->MarkDeleted();
    // True without another Load: the report itself is tried again, whereas the name below is the
    // one kept from reading.
    EXPECT_TRUE(datasets->HasInvalids());
    EXPECT_EQ(dataset->Name(), "Sales");  // kept from when it was read
}

TEST_F(Dataset, FindsADerivedMetricOverEveryDatasetWithoutCase) {
    auto north = builder.AddReport("North");
    banded.definition->OwnDatasets()->Add(north, false);
    auto& entries = *banded.definition->OwnDatasets();
    const auto share = std::make_shared<server::CDerivedMetric>(builder.Server(), "ShareMetric", "1", false);
    // The last entry is the one just added for north. The list is not loaded again, so the metric
    // is found even though the list has no dataset for north.
    entries.Entries().back()->Metrics().push_back(share);
    std::shared_ptr<IServerObject> metric;
    std::shared_ptr<IDatasetDefinition> entry;
    ASSERT_TRUE(datasets->FindDerivedMetric("sharemetric", metric, entry));
    EXPECT_EQ(metric, share);
    EXPECT_EQ(entry->Report(), north);
    ASSERT_TRUE(datasets->FindDerivedMetric(margin->ID(), metric, entry));
    EXPECT_EQ(entry->Report(), sales);

    // Reset so that values left from the search above cannot hide what a failed search puts there.
    metric = nullptr;
    entry = nullptr;
    EXPECT_FALSE(datasets->FindDerivedMetric("nothing", metric, entry));
    EXPECT_EQ(metric, nullptr);
    EXPECT_EQ(entry, nullptr);
}

TEST_F(Dataset, TextForObjects) {
    // A second dataset whose report name has a blank shows a metric under the alias "Revenue" too.
    auto north = builder.AddReport("North 2");
    // A different object from the fixture's revenue, shown in north under the alias "revenue". The
    // two aliases differ in case alone and still count as shared.
    auto northRevenue = builder.AddObject(server::kTypeMetric, "Revenue");
    north->AddWorkingSetObject(northRevenue, "revenue");
    banded.definition->OwnDatasets()->Add(north, false);
    datasets->Load(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto first = datasets->Item(sales->ID());
    const auto second = datasets->Item(north->ID());
    auto unknown = builder.AddObject(server::kTypeAttribute, "Unknown");

    struct Case {
        std::shared_ptr<CRWDataset> dataset;
        std::shared_ptr<IServerObject> object;
        bool braced;
        std::string text;
    };
    // A name with a blank gets brackets, and braces are added on request. An alias that both
    // datasets use is preceded by its report's name: "Revenue" becomes {Sales:Revenue}, and in the
    // second dataset {[North 2]:revenue}, where the report's name needs the brackets. An object
    // the dataset does not know gives empty text, with the braces left if asked for.
    const Case cases[] = {
        {first, region, true, "{[Region Name]}"},
        {first, region, false, "Region Name"},
        {first, margin, true, "{Margin}"},  // a derived metric no other metric shares
        {first, revenue, true, "{Sales:Revenue}"},
        {second, northRevenue, true, "{[North 2]:revenue}"},
        {first, unknown, true, "{}"},
        {first, unknown, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(datasets->GetTextForObject(c.dataset, c.object, c.braced), c.text) << c.text;
    }
}

TEST_F(Dataset, TerminateLetsTheListGo) {
    datasets->Terminate(TerminateMode::WholeDocument);
    EXPECT_EQ(datasets->Count(), 0);
    // The dataset outlives the list because the test holds it too. It has let go of its report but
    // still answers with its ID.
    EXPECT_EQ(dataset->Object(), nullptr);
    EXPECT_EQ(dataset->ID(), sales->ID());
}

}  // namespace
}  // namespace rw::test
