/*
 * Checks how objects are found, created, searched and deleted through a session's object source,
 * against an in-process server that a builder fills. Each test gets a fresh fixture, so IDs and
 * object counts do not carry over between tests. Objects added through the builder are expected
 * back as the very same pointers from the source, from a search or from a list. Refused calls are
 * compared by the failure code that FailureOf captures.
 */
#include <gtest/gtest.h>

#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/server/ISearch.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"

namespace rw::server {
namespace {

using test::FailureOf;

class ObjectSource : public ::testing::Test {
protected:
    // Members initialise in declaration order, and each initialiser uses the one above it: the
    // builder makes the session, which hands out the source. Reordering them would read an
    // unconstructed member.
    CServerBuilder builder;
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IObjectSource> source = session->ObjectSource();
};

TEST_F(ObjectSource, FindsObjectsByIDAndType) {
    auto report = builder.AddReport("Sales", "5E1F");
    EXPECT_EQ(source->FindObject("5E1F", kTypeReport, 0, nullptr, 0, 0), report);
    EXPECT_EQ(FailureOf([&] { source->FindObject("5E1F", kTypeAttribute, 0, nullptr, 0, 0); }),
              failures::ObjectNotFound);
    // IDs match by exact letter case: 5e1f does not find the report stored as 5E1F.
    EXPECT_EQ(FailureOf([&] { source->FindObject("5e1f", kTypeReport, 0, nullptr, 0, 0); }),
              failures::ObjectNotFound);
    EXPECT_EQ(FailureOf([&] { builder.AddReport("Again", "5E1F"); }), failures::InvalidArgument);
}

TEST_F(ObjectSource, NewObjectsJoinTheRepositoryExceptEmbeddedFormats) {
    auto style = source->NewObject(kTypeAutostyle, 4, nullptr);
    EXPECT_EQ(source->FindObject(style->ID(), kTypeAutostyle, 0, nullptr, 0, 0), style);
    EXPECT_EQ(style->Flags(), 4);

    // A new format carries the embedded flag and stays out of the repository, so looking it up by
    // its own ID fails although the caller holds it.
    auto format = source->NewObject(kTypeFormat, 0, nullptr);
    EXPECT_TRUE(QueryInterface<IFormatObject>(format));
    EXPECT_EQ(format->ExtendedFlags() & kEmbedded, kEmbedded);
    EXPECT_EQ(FailureOf([&] { source->FindObject(format->ID(), kTypeFormat, 0, nullptr, 0, 0); }),
              failures::ObjectNotFound);
    EXPECT_EQ(FailureOf([&] { format->FormatFactory()->NewObject(kTypeReport, nullptr); }),
              failures::InvalidArgument);
}

TEST_F(ObjectSource, SearchesFindObjectsByTypeOrSubtypeAndNameWithoutBeingKept) {
    auto blue = builder.AddObject(kTypeAutostyle, "Blue grid");
    builder.AddReport("Blue grid");
    auto styled = builder.AddObject(kTypeMetric, "Blue grid");
    // Its type stays metric; the subtype alone makes the autostyle search below return it, while
    // the report of the same name is left out.
    styled->SetSubtype(kTypeAutostyle);
    auto plain = builder.AddObject(kTypeAutostyle, "Plain");
    // Counted before the search is made, so an equal count afterwards shows that the search object
    // was not added to the repository.
    const size_t kept = builder.Server()->Objects()->Objects().size();

    auto search = QueryInterface<ISearch>(source->NewObject(kTypeSearch, 131072, nullptr));
    ASSERT_TRUE(search);
    EXPECT_EQ(builder.Server()->Objects()->Objects().size(), kept);
    search->AddType(kTypeAutostyle);
    // Results are compared in order, which here is the order the objects were added.
    EXPECT_EQ(search->Execute(), (std::vector<std::shared_ptr<IServerObject>>{blue, styled, plain}));
    search->SetNamePattern("BLUE grid");
    EXPECT_EQ(search->Execute(), (std::vector<std::shared_ptr<IServerObject>>{blue, styled}));
    // The same search runs again after the deletion, so its results must come from the
    // repository's current content, not from the earlier run.
    ASSERT_TRUE(builder.Server()->Objects()->Delete(blue->ID()));
    EXPECT_EQ(search->Execute(), (std::vector<std::shared_ptr<IServerObject>>{styled}));
    search->SetNamePattern("Red grid");
    EXPECT_TRUE(search->Execute().empty());
}

TEST_F(ObjectSource, ADeletedObjectStillHasItsIDButNothingElse) {
    auto report = builder.AddReport("Sales");
    ASSERT_TRUE(builder.Server()->Objects()->Delete(report->ID()));
    // The shared pointer keeps the deleted object alive, so its ID can still be read, while its
    // name and property sets answer ObjectNotFound.
    EXPECT_FALSE(report->ID().empty());
    EXPECT_EQ(FailureOf([&] { report->Name(); }), failures::ObjectNotFound);
    EXPECT_EQ(FailureOf([&] { report->PropertySets(); }), failures::ObjectNotFound);
    EXPECT_FALSE(builder.Server()->Objects()->Delete(report->ID()));
}

TEST_F(ObjectSource, ReportInstancesAnswerTheFormsOfTheirWorkingSet) {
    auto region = builder.AddAttribute("Region");
    auto id = builder.AddForm(*region, "ID", 0);
    builder.AddForm(*region, "Description", 1);
    auto sales = builder.AddReport("Sales");
    sales->WorkingSetForms(region->ID())->Add(id);

    auto workingSet = session->ReportDefinitionService()->NewInstance(sales, nullptr, 0, nullptr)->Workingset();
    auto used = workingSet->FormsOf(region);
    // Region has two forms, but just ID was added to the report's working set, so the count is 1.
    ASSERT_EQ(used->Count(), 1);
    EXPECT_EQ(used->Item(Variant(id->Object()->ID()))->Object()->Name(), "ID");
    // An attribute outside the working set gives an empty list rather than a failure.
    EXPECT_EQ(workingSet->FormsOf(builder.AddAttribute("City"))->Count(), 0);
    EXPECT_EQ(FailureOf([&] { session->ReportDefinitionService()->NewInstance(region, nullptr, 0, nullptr); }),
              failures::InvalidArgument);
}

TEST_F(ObjectSource, ObjectListsAreMadeByClassIdAndFoundByIDOrPosition) {
    auto list = CreateComponent<IServerObjectList>(clsid::ServerObjectList);
    auto sales = builder.AddReport("Sales");
    auto costs = builder.AddReport("Costs");
    list->Add(sales);
    list->Add(costs);
    EXPECT_EQ(list->Count(), 2);
    // Positions start at 1: with two objects, 2 is the last and 3 is refused below. A string
    // variant is looked up as an ID instead.
    EXPECT_EQ(list->Item(Variant(int32_t{2})), costs);
    EXPECT_EQ(list->Item(Variant(sales->ID())), sales);
    EXPECT_EQ(FailureOf([&] { list->Item(Variant("none")); }), failures::BadIndex);
    EXPECT_EQ(FailureOf([&] { list->Item(Variant(int32_t{3})); }), failures::BadIndex);
}

}  // namespace
}  // namespace rw::server
