/*
 * Checks the chain of grouping levels under a layout's groups object, the anchor. The anchor holds
 * the outermost level, each level holds the next one in, and the body hangs under the innermost
 * level, or under the anchor when there are no levels. The tests load a banded definition and then
 * look at the chain through the iterator, Item, the XML and the face given to the host. The later
 * ones cover CanAdd, whose answer depends on the datasets' working sets and on whether the layout
 * already has levels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CRWDataset.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupFace.h"
#include "layout/CRWGroups.h"
#include "layout/CRWGroupsFace.h"
#include "layout/CRWSubsection.h"
#include "layout/LayoutsFixture.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

using namespace server;
using test::Layouts;

class GroupChain : public Layouts {
protected:
    // Each inner list holds the units of one level, outermost level first. The sales dataset
    // becomes the default and stock a second one; the tests that need working set objects add them
    // before calling this.
    std::shared_ptr<CRWGroups> LoadGrouped(const std::vector<std::vector<std::shared_ptr<IServerObject>>>& levels) {
        auto banded = builder.AddBandedDefinition("Grouped", levels);
        banded.definition->OwnDatasets()->Add(sales, true);
        banded.definition->OwnDatasets()->Add(stock, false);
        EXPECT_TRUE(Load(banded.definition));
        return LayoutAt(1)->Groups();
    }
    // Steps on from wherever the iterator stands and leaves it past the end, so a second walk
    // needs Reset first.
    std::vector<std::string> Walk(CRWGroupsIterator& levels) {
        std::vector<std::string> ids;
        while (levels.MoveNext()) ids.push_back(QueryInterface<CRWGroup>(levels.Current())->ID());
        return ids;
    }
    bool CanAdd(CRWGroups& groups, const std::shared_ptr<IServerObject>& object) {
        // Starts as true, so a refusal can only come from the call itself.
        bool canAdd = true;
        groups.CanAdd(std::string(), object, canAdd, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return canAdd;
    }
};

TEST_F(GroupChain, TheIteratorWalksTheLevelsOutermostFirst) {
    auto county = builder.AddAttribute("County");
    auto groups = LoadGrouped({{region}, {city}, {county}});
    auto outer = groups->GetChild();
    const std::vector<std::string> expected = {outer->ID(), outer->Child()->ID(), outer->Child()->Child()->ID()};
    std::shared_ptr<CRWGroupsIterator> levels;
    groups->GetIterator(levels, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(levels->Count(), 3);
    EXPECT_EQ(groups->Count(), 3);
    EXPECT_EQ(levels->Current(), nullptr);  // before the first step, reported
    EXPECT_EQ(Walk(*levels), expected);
    // A finished iterator stays finished; only Reset makes the levels available again.
    EXPECT_FALSE(levels->MoveNext());
    levels->Reset();
    EXPECT_EQ(Walk(*levels), expected);
    // With levels present the anchor has no body of its own, since it belongs to the innermost
    // level.
    EXPECT_EQ(groups->GetBody(), nullptr);
    EXPECT_EQ(groups->Item(expected[2]), outer->Child()->Child());
}

TEST_F(GroupChain, WithoutLevelsTheBodyHangsUnderTheAnchor) {
    auto groups = LoadGrouped({});
    EXPECT_EQ(groups->GetChild(), nullptr);
    ASSERT_TRUE(groups->GetBody());
    EXPECT_EQ(groups->Count(), 0);
    std::shared_ptr<CRWGroupsIterator> levels;
    groups->GetIterator(levels, errorInfo, status);
    EXPECT_FALSE(levels->MoveNext());
    EXPECT_EQ(XmlOf(*groups), "<eGs aID=\"" + groups->ID() + "\">" + XmlOf(*groups->GetBody()) + "</eGs>");
}

TEST_F(GroupChain, ChainXMLHoldsEveryLevelOutermostFirstThenTheBody) {
    auto groups = LoadGrouped({{region}, {city}});
    auto outer = groups->GetChild();
    auto inner = outer->Child();
    // Writes one level by itself, so that the whole chain can be compared with its pieces put
    // together.
    const auto levelXml = [&](CRWGroup& level) {
        CRWStringConcatenator buffer;
        buffer.Initialize(1000, errorInfo, status);
        level.SaveToXML(-1, buffer, errorInfo, status);
        return buffer.GetString();
    };
    // The levels are written side by side inside the anchor's element, not nested: outer, inner,
    // then the body held by the inner level.
    EXPECT_EQ(XmlOf(*groups), "<eGs aID=\"" + groups->ID() + "\">" + levelXml(*outer) + levelXml(*inner) +
                                  XmlOf(*inner->Body()) + "</eGs>");
}

TEST_F(GroupChain, ItemAnswersOnlyLevelsOfItsOwnChain) {
    auto banded = builder.AddBandedDefinition("Two layouts", {{region}});
    // The only level ends up in the first layout, which leaves the second with an empty chain in
    // the same document.
    SplitIntoTwoLayouts(*banded.definition);
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    auto level = LayoutAt(1)->Groups()->GetChild();
    ASSERT_TRUE(level);
    EXPECT_EQ(LayoutAt(1)->Groups()->Item(level->ID()), level);
    EXPECT_EQ(LayoutAt(2)->Groups()->Item(level->ID()), nullptr);
    EXPECT_EQ(LayoutAt(2)->Groups()->Item("R9999"), nullptr);
    // A level of another chain and an unknown ID both give null, but an ID that belongs to
    // something other than a level, here a section, raises an error.
    EXPECT_THROW(LayoutAt(1)->Groups()->Item(level->GroupHeader()->ID()), RWError);

    auto face = LayoutAt(1)->Groups()->Face();
    EXPECT_EQ(face->Child(), level->Face());
    EXPECT_EQ(face->Item(level->ID()), level->Face());
    // The face passes the same failure on to the host as a ComError.
    EXPECT_THROW(face->Item(level->GroupHeader()->ID()), ComError);
    EXPECT_EQ(LayoutAt(2)->Groups()->Face()->Child(), nullptr);
    EXPECT_EQ(LayoutAt(2)->Groups()->Face()->Count(), 0);
}

TEST_F(GroupChain, OnlyTheFirstUnitOfALevelCountsAsGroupedBy) {
    // This is one level with two units, not two levels, so city is grouped by on the server and
    // still doesn't count for Exists.
    auto groups = LoadGrouped({{region, city}});
    auto face = groups->Face();
    EXPECT_TRUE(face->Exists(region));
    EXPECT_FALSE(face->Exists(city));
}

TEST_F(GroupChain, AnEmptyLayoutAcceptsAnObjectOfAnyDataset) {
    stock->AddWorkingSetObject(city, "City");
    auto metric = builder.AddObject(4, "Revenue");
    auto group = builder.AddObject(1, "Plain group");
    stock->AddWorkingSetObject(metric, "Revenue");
    stock->AddWorkingSetObject(group, "Plain group");
    auto groups = LoadGrouped({});
    // City is only in stock, which isn't the default dataset; without levels that is enough.
    EXPECT_TRUE(CanAdd(*groups, city));
    EXPECT_FALSE(CanAdd(*groups, region));  // no dataset holds it
    EXPECT_FALSE(CanAdd(*groups, metric));
    EXPECT_FALSE(CanAdd(*groups, group));  // not a custom group subtype
}

TEST_F(GroupChain, ALayoutWithLevelsAcceptsOnlyNewObjectsOfItsDefaultDataset) {
    sales->AddWorkingSetObject(region, "Region");
    sales->AddWorkingSetObject(city, "City");
    auto county = builder.AddAttribute("County");
    stock->AddWorkingSetObject(county, "County");
    auto groups = LoadGrouped({{region}});
    EXPECT_FALSE(CanAdd(*groups, region));  // grouped by already
    EXPECT_TRUE(CanAdd(*groups, city));
    EXPECT_FALSE(CanAdd(*groups, county));  // of another dataset
    // The face's answer doesn't depend on its first argument: a meaningless text still gives true
    // for city.
    EXPECT_TRUE(groups->Face()->CanAdd("ignored", city));
}

TEST_F(GroupChain, ALayoutWithLevelsButNoDefaultDatasetAcceptsNothing) {
    sales->AddWorkingSetObject(city, "City");
    // Built by hand because LoadGrouped would make sales the default. City is in the working set
    // of sales, so the missing default is what leads to the refusal.
    auto banded = builder.AddBandedDefinition("No default", {{region}});
    banded.definition->OwnDatasets()->Add(sales, false);
    ASSERT_TRUE(Load(banded.definition));
    EXPECT_FALSE(CanAdd(*LayoutAt(1)->Groups(), city));
}

}  // namespace
}  // namespace rw
