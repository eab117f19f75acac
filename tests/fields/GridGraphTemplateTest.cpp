/*
 * Drives grid/graph fields through creation, paste, removal and undo against an in-process server
 * document, and checks after each step that the field model and the server's template nodes agree.
 * A counting manipulator sits between the document and the server definition and can refuse a
 * chosen call, which is how the rollback cases are provoked. The fixture loads one dataset with a
 * region, a revenue and two derived metrics, and the tests then go through the field collection or
 * its host-facing wrapper. Failure tests take a textual snapshot before and after an operation and
 * compare the two for equality.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsFace.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "fields/SharedFieldFixture.h"
#include "data/CRWDatasets.h"
#include "platform/server/CDerivedMetric.h"
#include "platform/server/CDocumentInstance.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CReportTemplateUnit.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CTemplate.h"
#include "platform/server/ServerCommon.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "support/DocumentParts.h"
#include "support/HeardSession.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {
namespace {

// Counts the server calls that make, fill and drop template nodes, and refuses the one it is told to.
struct ServerCalls {
    // Raised before it is compared with failAt, so failAt = 1 refuses the first call made after a
    // reset.
    int made = 0;
    int failAt = 0;  // 0: none
    void Tick() {
        // The count goes on past failAt, so equality holds for one call per reset. With failAt =
        // 2, call 1 passes, call 2 throws, and calls 3 onwards pass, which lets the clean-up after
        // a refusal reach the server.
        if (++made == failAt) server::Fail(server::failures::InvalidArgument, "refused on purpose");
    }
};

// Each override ticks before it forwards, so a refused call has changed nothing in the definition
// by the time it throws. An override that forwarded first would leave half-done work and test a
// different kind of failure.
class CountingManipulator : public server::CDocumentManipulator {
public:
    // The counter is shared with the fixture. Tests reset it by assigning to the pointed-to
    // object, never by replacing the pointer, because a replaced pointer would leave this
    // manipulator counting in the old one.
    CountingManipulator(std::shared_ptr<server::CDocumentDefinition> definition, std::shared_ptr<ServerCalls> calls)
        : CDocumentManipulator(std::move(definition)), calls_(std::move(calls)) {}
    // Committing counts as a server call too, so the failure sweep also covers a batch whose nodes
    // were made but whose commit is refused.
    void Commit() override {
        calls_->Tick();
        CDocumentManipulator::Commit();
    }
    std::string AddNode(int32_t tree, int32_t nodeType, int32_t subtype, const std::string& parentKey,
                        int32_t position, int32_t reserved, const UnknownPtr& content) override {
        calls_->Tick();
        return CDocumentManipulator::AddNode(tree, nodeType, subtype, parentKey, position, reserved, content);
    }
    // Removal is counted as well: the test that refuses a field's removal sets failAt to 1 and
    // relies on this being the first call the removal makes.
    void RemoveNode(int32_t tree, const std::string& key) override {
        calls_->Tick();
        CDocumentManipulator::RemoveNode(tree, key);
    }
    void CopyTemplate(int32_t sourceTree, const std::string& sourceKey, int32_t targetTree,
                      const std::string& containerKey, const Variant& reserved1, int32_t reserved2) override {
        calls_->Tick();
        CDocumentManipulator::CopyTemplate(sourceTree, sourceKey, targetTree, containerKey, reserved1, reserved2);
    }
    void AddTemplateNodeFromDataset(int32_t tree, const std::string& containerKey, const Variant& reserved1,
                                    int32_t reserved2, const UnknownPtr& templateObject,
                                    const std::shared_ptr<IServerObject>& source) override {
        calls_->Tick();
        CDocumentManipulator::AddTemplateNodeFromDataset(tree, containerKey, reserved1, reserved2, templateObject,
                                                         source);
    }
    void AddLinkTemplateNodeToDataset(int32_t tree, const std::string& containerKey, const Variant& reserved1,
                                      const Variant& reserved2, std::shared_ptr<IServerObject>& source) override {
        calls_->Tick();
        CDocumentManipulator::AddLinkTemplateNodeToDataset(tree, containerKey, reserved1, reserved2, source);
    }
    void AddDerivedMetricsToTemplate(int32_t tree, const std::string& templateKey,
                                     const std::shared_ptr<ITemplateUnit>& unit, int32_t reserved1,
                                     const std::string& name, int32_t reserved2) override {
        calls_->Tick();
        CDocumentManipulator::AddDerivedMetricsToTemplate(tree, templateKey, unit, reserved1, name, reserved2);
    }

private:
    std::shared_ptr<ServerCalls> calls_;
};

using CountingSession = test::HeardSessionOf<CountingManipulator, ServerCalls>;

// The strip of a loaded document whose dataset, the report Sales, shows a region and a revenue and
// derives two metrics; every server call that touches templates is counted and can be refused.
class GridGraphs : public test::SharedFields {
protected:
    // The order matters. The dataset has to be in the definition before AddDerivedMetric, which
    // appends to the last dataset entry, and the whole definition has to be complete before Load
    // reads it. Forget comes last so that the undo entries and notifications the tests count start
    // from the finished set-up.
    GridGraphs() {
        sales->AddWorkingSetObject(region, "Region");
        sales->AddWorkingSetObject(revenue, "Revenue");
        banded.definition->OwnDatasets()->Add(sales, true);
        margin = AddDerivedMetric("Margin");
        markup = AddDerivedMetric("Markup");
        // The counting session goes in before the datasets are loaded and before a test asks for
        // the manipulator, so the edits the tests make pass through the counter.
        test::DocumentPeer::SetSession(*document, std::make_shared<CountingSession>(session, calls));
        document->Datasets()->Load(errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        // The document's dataset is found by the ID of the server report, which is why tests can
        // compare a field's data source with sales directly.
        dataset = document->Datasets()->Item(sales->ID());
        EXPECT_TRUE(dataset);
        Forget();
    }

    // Registers the metric in two places: in the last dataset's metric list, where the dataset
    // offers it, and among the server's objects, where it can be found by ID. A metric that is in
    // the list alone makes a creation fail, which a later test uses on purpose.
    std::shared_ptr<server::CDerivedMetric> AddDerivedMetric(const std::string& name) {
        auto metric = std::make_shared<server::CDerivedMetric>(builder.Server(), builder.Server()->NewObjectID(), "1",
                                                               false);
        metric->SetName(name);
        banded.definition->OwnDatasets()->Entries().back()->Metrics().push_back(metric);
        builder.Server()->Objects()->Add(metric);
        return metric;
    }
    CRWFields& Fields() { return *strip->Fields(); }
    // Looked up again at each call instead of being cached, so that the children read from it are
    // those of the definition as it stands after the latest edit or undo.
    std::shared_ptr<IDefinitionNode> StripNode() { return document->VKBDocumentDefinition()->FindNode(1, strip->COMKey()); }
    // Goes from the row to its node key, from the key to the definition's node, and from there to
    // the template. Null comes back when the node is not a template node, so tests assert on the
    // result before using it where that is in question.
    std::shared_ptr<server::CTemplate> TemplateOf(int32_t row) {
        const auto node = QueryInterface<ITemplateNode>(document->VKBDocumentDefinition()->FindNode(1, data->COMKey(row)));
        return node ? std::dynamic_pointer_cast<server::CTemplate>(node->Template()) : nullptr;
    }
    // Dereferences the template without a check, so call it just for rows known to have one. The
    // names keep the template's own order, which the derived metric tests compare.
    std::vector<std::string> TemplateMetrics(int32_t row) {
        std::vector<std::string> names;
        for (const auto& metric : TemplateOf(row)->State().metrics) names.push_back(metric.name);
        return names;
    }
    // Reads from the server's template, not from the field, so it shows what was really written to
    // the definition. A missing property is reported as a test failure.
    int32_t GraphInfo(int32_t row, const char* name) {
        Variant value;
        EXPECT_TRUE(RWGetPropertyValue(RWGetPropertySet(TemplateOf(row), propset::GraphInfo), name, value));
        return value.ToLong();
    }
    // The XML of one field, used by the paste tests as clipboard content. It is a copy in text
    // form, so later changes to the field do not reach it.
    std::string ElementOf(int32_t row) {
        CRWStringConcatenator xml;
        data->SaveToXML(row, xml, errorInfo, status);
        return xml.GetString();
    }
    // What a failed edit must leave as it was: the fields, the strip's server node, the registry,
    // the undo log, the notifications and the manipulator's batch.
    std::string Snapshot() {
        // The parts are joined with bars. Two child nodes K1 and K2, two fields, one undo entry,
        // one notification and no open batch give the field XML followed by "|K1,K2,|2|1|1|". A
        // batch left open shows as text after the last bar.
        CRWStringConcatenator xml;
        // A separate error object keeps the fixture's errorInfo as the failed edit left it, so it
        // can still be examined after a snapshot. The fixture's status, by contrast, is
        // overwritten here.
        ErrorInfoPtr ignored;
        Fields().SaveToXML(xml, ignored, status);
        std::string text = xml.GetString() + "|";
        for (const auto& key : ChildKeys(StripNode())) text += key + ",";
        return text + "|" + std::to_string(Fields().Count()) + "|" + std::to_string(services->manager->pushed.size()) +
               "|" + std::to_string(recorder->heard.size()) + "|" + document->DocumentManipulator(false)->PendingID();
    }
    std::shared_ptr<IServerObjectList> Units(const std::vector<std::shared_ptr<IServerObject>>& objects) {
        // Keeps the order of the arguments, which matters because derived metrics are taken from
        // the list's end. An empty argument gives an empty list, which is a different case from
        // passing a null list.
        auto list = CreateComponent<IServerObjectList>(clsid::ServerObjectList);
        for (const auto& object : objects) list->Add(object);
        return list;
    }
    // The row a creation answered, read once the creation is done.
    int32_t Added(RWStatus result, const int32_t& row) {
        // Calls have the form Added(create(row), row), and C++ does not fix which argument is
        // evaluated first. Taking row by reference means it is read here, after the creation;
        // taken by value it could be copied early and answer the initial -1.
        EXPECT_EQ(result, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
        return row;
    }

    // Rows can shift or go when fields are removed and restored, so tests that undo find the field
    // again by its ID. The row starts at -1 so that a failed lookup does not pass for row 0.
    int32_t RowOf(const std::string& id) {
        int32_t row = -1;
        data->GetIndex(id, row, errorInfo, status);
        return row;
    }

    // These members are initialised in the order they are declared, after the base fixture that
    // supplies the builder and before the constructor body that puts the objects together.
    std::shared_ptr<ServerCalls> calls = std::make_shared<ServerCalls>();
    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<server::CAttribute> region = builder.AddAttribute("Region");
    std::shared_ptr<server::CServerObject> revenue = builder.AddObject(server::kTypeMetric, "Revenue");
    std::shared_ptr<server::CDerivedMetric> margin;
    std::shared_ptr<server::CDerivedMetric> markup;
    std::shared_ptr<CRWDataset> dataset;
    XMLDOMDocument parsed;
};

// The units a new template holds, as "kind:object=alias", e.g. "1:Region=Region".
std::string UnitsOf(server::CTemplate& made) {
    // Units are separated by spaces and the places within a unit by commas: a unit of kind 1 with
    // two places A and B, with aliases x and y, would read "1:A=x,B=y".
    std::string text;
    for (const auto& entry : made.Units()) {
        const auto unit = std::dynamic_pointer_cast<server::CReportTemplateUnit>(entry);
        text += (text.empty() ? "" : " ") + std::to_string(unit->UnitType()) + ":";
        // A null place marks the end of the unit, so the loop needs no count.
        for (std::size_t place = 0; unit->Place(place); ++place)
            text += (place ? "," : "") + unit->Place(place)->ItemObject()->Name() + "=" + unit->Place(place)->Alias();
    }
    return text;
}

// The style is made the document's default before the first creation, since it is the creation
// that picks it up.
TEST_F(GridGraphs, ANewTemplateHoldsTheUnitsWithTheDatasetsAliasesAndTheDefaultStyle) {
    const auto style = builder.AddObject(server::kTypeAutostyle, "Banded");
    document->Properties()->SetDefaultGridStyle(style);
    int32_t whole = -1;
    whole = Added(Fields().AddGridGraphFromDataset(dataset, false, 0, 0, 2, 2, whole, errorInfo), whole);
    EXPECT_EQ(UnitsOf(*TemplateOf(whole)), "1:Region=Region 3:Revenue=Revenue");
    EXPECT_EQ(data->SelectedAutostyleID(whole), std::shared_ptr<IServerObject>(style));
    // Picked units: the derived metric joins as a derived metric, not as a unit.
    int32_t picked = -1;
    // The region is given last and still comes first in the result, so the picked units end up in
    // the same arrangement as the whole working set above. Margin is missing from the units and
    // appears among the template's metrics instead.
    picked = Added(Fields().AddGridGraphFromUnits(dataset, Units({revenue, margin, region}), 0, 0, 2, 2, picked,
                                                   errorInfo),
                   picked);
    EXPECT_EQ(UnitsOf(*TemplateOf(picked)), "1:Region=Region 3:Revenue=Revenue");
    EXPECT_EQ(TemplateMetrics(picked), (std::vector<std::string>{"Margin"}));
}

// Makes a field with no dataset at all, which must still get its own template node.
TEST_F(GridGraphs, AnEmptyGridGraphGetsATemplateNodeLaidOutForGraphs) {
    int32_t row = -1;
    // The left edge is given as -1 and expected back as 0, while the width of 3 stays as given: a
    // position off the strip is moved in without shrinking the field.
    row = Added(Fields().AddGridGraph(-1, 0.5, 3, 2, row, errorInfo), row);
    const auto children = ChildKeys(StripNode());
    ASSERT_FALSE(children.empty());
    // The field's key must be that of the strip's last child, which shows that the node was
    // appended and that the field took over the key the server gave it.
    EXPECT_EQ(data->COMKey(row), children.back());
    ASSERT_TRUE(TemplateOf(row));
    EXPECT_EQ(GraphInfo(row, "LayoutMode"), 2);
    EXPECT_EQ(GraphInfo(row, "EnhancedSeriesEffect"), 1);
    EXPECT_FALSE(data->DataSource(row));
    EXPECT_FALSE(data->Linked(row));
    EXPECT_EQ(data->Left(row), 0.0);
    EXPECT_EQ(data->Width(row), 3.0);
    EXPECT_FALSE(data->Name(row).empty());
    // One creation makes one notification and one undo entry, however many server calls it took.
    EXPECT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(services->manager->pushed.size(), 1u);
}

TEST_F(GridGraphs, ACopyOfTheDatasetsTemplateShowsAsTheDatasetDoes) {
    // display type code of the data source → GridDisplayMode
    for (const auto& [code, mode] : std::vector<std::tuple<int32_t, int32_t>>{{2, 1}, {7, 2}, {0, 0}, {5, 0}}) {
        sales->SetViewMode(code);
        int32_t row = -1;
        // Passing true copies the template the dataset itself has; false, as in the other tests,
        // builds one from the dataset's working set.
        row = Added(Fields().AddGridGraphFromDataset(dataset, true, 0, 0, 2, 2, row, errorInfo), row);
        // Codes 2 and 7 have display modes of their own, while 0 and 5 both give 0, so 5 stands
        // here for a code without a mapping. The view mode is set before each creation because it
        // is read when the copy is made.
        EXPECT_EQ(data->GridDisplayMode(row), mode) << code;
        EXPECT_EQ(QueryInterface<IServerObject>(data->DataSource(row)), std::shared_ptr<IServerObject>(sales));
        ASSERT_TRUE(TemplateOf(row));
        EXPECT_EQ(TemplateOf(row)->State().dataSource, std::shared_ptr<IServerObject>(sales));
        // A copied template belongs to the grid/graph although it shows the dataset's data; the
        // linked case below expects the other origin for the same data source.
        EXPECT_EQ(TemplateOf(row)->State().origin, server::kTemplateOwn);
        EXPECT_EQ(data->COMKey(row), ChildKeys(StripNode()).back());
    }
}

TEST_F(GridGraphs, DerivedMetricsJoinTheNewTemplateAfterItIsMadeInTheOrderFound) {
    int32_t whole = -1;
    whole = Added(Fields().AddGridGraphFromDataset(dataset, false, 0, 0, 2, 2, whole, errorInfo), whole);
    // With the whole working set the metrics arrive in the order the dataset lists them, which is
    // the order in which the constructor added them.
    EXPECT_EQ(TemplateMetrics(whole), (std::vector<std::string>{"Margin", "Markup"}));
    EXPECT_EQ(GraphInfo(whole, "LayoutMode"), 2);
    EXPECT_EQ(QueryInterface<IServerObject>(data->DataSource(whole)), std::shared_ptr<IServerObject>(sales));
    // Template units are walked from the last to the first.
    int32_t picked = -1;
    // Walking this list backwards meets Revenue, Markup, Region and Margin, so the derived metrics
    // come out as Markup, Margin, the reverse of how they were given.
    picked = Added(Fields().AddGridGraphFromUnits(dataset, Units({margin, region, markup, revenue}), 0, 0, 2, 2,
                                                   picked, errorInfo),
                   picked);
    EXPECT_EQ(TemplateMetrics(picked), (std::vector<std::string>{"Markup", "Margin"}));
    // Derived metrics are added after the template exists, so this checks that no batch is still
    // open once they have joined.
    EXPECT_EQ(document->DocumentManipulator(false)->PendingID(), "");
}

// Checks both sides of the link: the flag on the field and the origin and data source of the
// server's template. A link recorded on one side alone would be lost or contradicted when the
// definition is next read.
TEST_F(GridGraphs, ALinkedGridGraphLinksItsTemplateToTheDataset) {
    int32_t row = -1;
    row = Added(Fields().AddGridGraphLinked(dataset, 0, 0, 2, 2, row, errorInfo), row);
    EXPECT_TRUE(data->Linked(row));
    EXPECT_EQ(data->COMKey(row), ChildKeys(StripNode()).back());
    const auto node = document->VKBDocumentDefinition()->FindNode(1, data->COMKey(row));
    const auto made = std::dynamic_pointer_cast<server::CTemplate>(QueryInterface<ITemplateNode>(node)->Template());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->State().origin, server::kTemplateLinked);
    EXPECT_EQ(made->State().dataSource, std::shared_ptr<IServerObject>(sales));
}

// The wrapper answers field objects rather than rows and raises errors instead of returning a
// status, so the same operations are checked again in that form.
TEST_F(GridGraphs, TheHostAddsGridGraphsFromItsDatasetFaces) {
    CRWFieldsFace face(document, strip->Fields());
    const auto linked = face.AddGridGraphLinked(dataset->Face(), 0, 0, 2, 2);
    ASSERT_TRUE(linked);
    EXPECT_TRUE(linked->Linked());
    EXPECT_EQ(linked->DataSourceID(), sales->ID());
    const auto copied = face.AddGridGraphFromDataset(dataset->Face(), false, 0, 0, 2, 2);
    EXPECT_EQ(copied->FieldInfo()->FieldType(), 1);
    // Type 1 is what the copied field above reports as its own type. Adding by type alone gives a
    // grid/graph without a dataset, whose data source ID reads as an empty string.
    const auto byType = QueryInterface<IZEPRWFieldGridGraph>(face.Add(1, 0, 0, 2, 2)->Special());
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->DataSourceID(), "");
    // Taken after the successful additions, so the comparison at the end concerns the refused
    // calls alone.
    const std::string before = Snapshot();
    for (const auto& refused : std::vector<std::function<void()>>{
             [&] { face.AddGridGraphLinked(nullptr, 0, 0, 1, 1); },
             [&] { face.AddGridGraphFromDataset(nullptr, true, 0, 0, 1, 1); },
             [&] { face.AddGridGraphFromUnits(dataset->Face(), nullptr, 0, 0, 1, 1); }}) {
        try {
            refused();
            // Reached when the call returns normally, which turns a missing exception into a
            // failure instead of a silent pass.
            ADD_FAILURE() << "no error";
        } catch (const ComError& error) {
            EXPECT_EQ(error.Number(), errors::InvalidProcedureCall);
        }
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GridGraphs, AGridGraphWithoutItsDatasetOrUnitsIsRefusedWithADescription) {
    // Compared at the end with a single later snapshot, so it covers the five refusals together.
    const std::string before = Snapshot();
    int32_t row = -1;
    // Braced initialisers are evaluated from left to right, so the calls run in the order written,
    // and the error examined below is the one the last of them left. An empty unit list is refused
    // just as a null one is.
    const std::vector<RWStatus> results = {
        Fields().AddGridGraphFromDataset(nullptr, true, 0, 0, 1, 1, row, errorInfo),
        Fields().AddGridGraphFromUnits(nullptr, Units({region}), 0, 0, 1, 1, row, errorInfo),
        Fields().AddGridGraphFromUnits(dataset, nullptr, 0, 0, 1, 1, row, errorInfo),
        Fields().AddGridGraphFromUnits(dataset, Units({}), 0, 0, 1, 1, row, errorInfo),
        Fields().AddGridGraphLinked(nullptr, 0, 0, 1, 1, row, errorInfo),
    };
    // The index is printed on failure and matches the position in the list above, counted from 0.
    for (std::size_t call = 0; call < results.size(); ++call) EXPECT_EQ(results[call], RWStatus::Failed) << call;
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 5);
    EXPECT_FALSE(errorInfo->Description().empty());
    EXPECT_EQ(Snapshot(), before);
    // The arguments are checked before the server is touched, so there is nothing to roll back in
    // these cases.
    EXPECT_EQ(calls->made, 0);
}

// Tries each way of making a grid/graph with the first server call refused, then the second, and
// so on until the creation succeeds.
TEST_F(GridGraphs, AFailureAtAnyServerCallLeavesNothingBehind) {
    int32_t source = -1;
    // This field stays alive during the sweep, so the paste case copies from a live source.
    source = Added(Fields().AddGridGraph(0, 0, 2, 2, source, errorInfo), source);
    const std::string element = ElementOf(source);
    Forget();
    using Make = std::function<RWStatus(int32_t&)>;
    const std::vector<std::tuple<const char*, Make>> creations = {
        {"empty", [&](int32_t& row) { return Fields().AddGridGraph(0, 0, 1, 1, row, errorInfo); }},
        {"copy", [&](int32_t& row) { return Fields().AddGridGraphFromDataset(dataset, true, 0, 0, 1, 1, row, errorInfo); }},
        {"working set",
         [&](int32_t& row) { return Fields().AddGridGraphFromDataset(dataset, false, 0, 0, 1, 1, row, errorInfo); }},
        {"units",
         [&](int32_t& row) {
             // Including a derived metric brings the separate step that adds it to the template
             // into the sweep.
             return Fields().AddGridGraphFromUnits(dataset, Units({region, margin}), 0, 0, 1, 1, row, errorInfo);
         }},
        {"linked", [&](int32_t& row) { return Fields().AddGridGraphLinked(dataset, 0, 0, 1, 1, row, errorInfo); }},
        {"paste",
         [&](int32_t& row) { return Fields().AddFromXML(3, row, Parse(parsed, element), errorInfo, 0, 0); }},
    };
    for (const auto& [name, make] : creations) {
        // The loop has no bound of its own. A creation that makes three server calls fails for
        // failAt 1, 2 and 3, then succeeds at 4 because no call has that number, and the break
        // ends the sweep.
        for (int failAt = 1;; ++failAt) {
            // Taken afresh for each attempt, because creations that succeeded earlier in the table
            // leave their fields in place.
            const std::string before = Snapshot();
            *calls = ServerCalls{0, failAt};
            int32_t row = -1;
            if (make(row) == RWStatus::Done) {
                // Success at failAt = 1 would mean the creation made no counted call, and the
                // sweep would have tested nothing.
                EXPECT_GT(failAt, 1) << name;
                break;
            }
            EXPECT_EQ(Snapshot(), before) << name << " failing at call " << failAt;
            // A rollback that turned undo recording off and did not turn it on again would make
            // later edits impossible to undo, and the snapshot would not show it.
            EXPECT_TRUE(document->UndoStack()->Recording()) << name;
            // Stops a creation that fails for some other reason from keeping the loop running for
            // ever.
            ASSERT_LT(failAt, 20) << name;
        }
        *calls = ServerCalls{};
        // Clears what the successful creation logged before the next way is tried.
        Forget();
    }
}

// Inside another owner's batch the grid/graph is made as outside one (its template node read back
// from the definition) and joins that batch, which stays the owner's.
TEST_F(GridGraphs, AGridGraphMadeInsideAnotherOwnersBatchJoinsIt) {
    // The same manipulator is used by the test and by the creation, which is what makes the two
    // batches meet.
    auto& manipulator = *document->DocumentManipulator(false);
    const std::string before = Snapshot();
    std::string made;
    {
        RWStatus opened = RWStatus::Failed;
        std::string outer;
        // Opens a batch and receives its ID in outer. The ID is what the owner later has to
        // present to accept the batch.
        manipulator.EnableManipulator(outer, errorInfo, opened);
        ASSERT_EQ(opened, RWStatus::Done);
        int32_t row = -1;
        EXPECT_EQ(Fields().AddGridGraphFromDataset(dataset, false, 0, 0, 1, 1, row, errorInfo), RWStatus::Done);
        // The creation must neither accept the open batch nor put its own in its place; in either
        // case the pending ID would no longer be outer.
        EXPECT_EQ(manipulator.PendingID(), outer);
        RWStatus accepted = RWStatus::Failed;
        // The outer owner closes the batch itself, and it must still be able to do so after the
        // nested creation.
        manipulator.AcceptPendingManipulations(outer, errorInfo, accepted);
        EXPECT_EQ(accepted, RWStatus::Done);
    }
    made = Snapshot();
    EXPECT_NE(made, before);
    EXPECT_EQ(Fields().Count(), 1);
    // A derived metric the server cannot find: the metrics' own batch is cancelled with the field.
    banded.definition->OwnDatasets()->Entries().back()->Metrics().push_back(
        std::make_shared<server::CDerivedMetric>(builder.Server(), "R-nowhere", "1", false));
    int32_t row = -1;
    // The metric is in the dataset's list but not among the server's objects, so the failure comes
    // while derived metrics are being added, when the template node already exists.
    EXPECT_EQ(Fields().AddGridGraphFromDataset(dataset, false, 0, 0, 1, 1, row, errorInfo), RWStatus::Failed);
    // Equality with the state after the first creation shows that the half-made field is gone, its
    // node with it, and that the field made earlier was left alone.
    EXPECT_EQ(Snapshot(), made);
}

TEST_F(GridGraphs, RemovingAGridGraphDropsItsTemplateAfterTheRegistry) {
    int32_t row = -1;
    row = Added(Fields().AddGridGraphFromDataset(dataset, true, 0, 0, 2, 2, row, errorInfo), row);
    // The ID, key and template are saved now because the row no longer leads to them once the
    // field is removed.
    const std::string id = data->ID(row);
    const std::string key = data->COMKey(row);
    const auto removed = TemplateOf(row);
    Forget();
    ASSERT_EQ(Fields().Remove(row, true, errorInfo), RWStatus::Done);
    EXPECT_FALSE(Fields().Exists(id));
    const auto children = ChildKeys(StripNode());
    // Searches the strip's children for the old key, since a field gone from the model could still
    // leave its node on the server.
    EXPECT_EQ(std::find(children.begin(), children.end(), key), children.end());
    EXPECT_EQ(services->manager->pushed.size(), 1u);
    // Undo makes a template node again, with the template the element names.
    document->UndoStack()->Undo(1);
    ASSERT_TRUE(Fields().Exists(id));
    const int32_t back = RowOf(id);
    // The restored node has a different key, so nothing may hold on to a key across an undo. The
    // ID and the template object are what stay the same.
    EXPECT_NE(data->COMKey(back), key);
    EXPECT_EQ(data->COMKey(back), ChildKeys(StripNode()).back());
    EXPECT_EQ(TemplateOf(back), removed);
}

// The template leaves the server before the field leaves the model: a refusal changes nothing, and
// the removal tried again goes through.
TEST_F(GridGraphs, ARefusedTemplateRemovalLeavesTheGridGraphWhole) {
    int32_t row = -1;
    row = Added(Fields().AddGridGraph(0, 0, 2, 2, row, errorInfo), row);
    const std::string id = data->ID(row);
    Forget();
    const std::string before = Snapshot();
    *calls = ServerCalls{0, 1};
    // Emptied first, so that an error found after the call must come from the refused removal and
    // not from an earlier step.
    errorInfo = nullptr;
    EXPECT_EQ(Fields().Remove(row, true, errorInfo), RWStatus::Failed);
    // The refused call was the only one: the removal stopped there and did not go on to other
    // server work.
    EXPECT_EQ(calls->made, 1);
    EXPECT_TRUE(errorInfo);
    EXPECT_EQ(Snapshot(), before);
    // A removal that fails halfway must still close the undo group it opened, otherwise later
    // edits would gather in it.
    EXPECT_EQ(services->manager->openGroups, 0);
    *calls = ServerCalls{};
    // The same row can be used again because the refusal left the rows as they were.
    EXPECT_EQ(Fields().Remove(row, true, errorInfo), RWStatus::Done);
    EXPECT_FALSE(Fields().Exists(id));
}

// ---- Paste, duplicate and undo of a grid/graph ----

class GridGraphPaste : public GridGraphs {
protected:
    // Edits the element as text and changes the first match. The space in front of the name keeps
    // a search for ID from matching inside aTID. If the attribute is absent the element comes back
    // unchanged, so tests first assert that it is there when their meaning depends on it.
    std::string WithAttribute(std::string element, const std::string& name, const std::string& value) {
        const auto at = element.find(" " + name + "=\"");
        if (at == std::string::npos) return element;
        // Skips the space, the name, the equals sign and the opening quote: for aDS found at 10,
        // the value starts at 10 + 3 + 3 = 16.
        const auto start = at + name.size() + 3;
        return element.replace(start, element.find('"', start) - start, value);
    }
    std::string WithoutAttribute(std::string element, const std::string& name) {
        const auto at = element.find(" " + name + "=\"");
        if (at == std::string::npos) return element;
        // Removes everything from the leading space to the closing quote. For aDS with the value
        // R7 at position 10, the closing quote is at 18, so 18 - 10 + 1 = 9 characters go and the
        // neighbouring attributes stay separated.
        return element.erase(at, element.find('"', at + name.size() + 3) - at + 1);
    }
};

// Pastes the same element three times, as written, with another container ID and with another
// template ID, to show which attribute decides where the template's content comes from.
TEST_F(GridGraphPaste, APasteCopiesTheTemplateOfItsLiveSourceOnly) {
    int32_t source = -1;
    source = Added(Fields().AddGridGraphFromDataset(dataset, false, 1, 1, 2, 2, source, errorInfo), source);
    const auto original = TemplateOf(source);
    const std::string element = ElementOf(source);
    // Guards the third paste: without this attribute the replacement there would change nothing
    // and the case would repeat the first one.
    ASSERT_NE(element.find("aTID=\"" + original->ID() + "\""), std::string::npos);

    int32_t copy = -1;
    copy = Added(Fields().AddFromXML(3, copy, Parse(parsed, element), errorInfo, 0, 0), copy);
    ASSERT_TRUE(TemplateOf(copy));
    EXPECT_NE(TemplateOf(copy), original);  // the server copied it
    EXPECT_EQ(TemplateMetrics(copy), TemplateMetrics(source));

    // A foreign container: a template of its own with the content of the one "aTID" names.
    int32_t foreign = -1;
    foreign = Added(Fields().AddFromXML(3, foreign, Parse(parsed, WithAttribute(element, "aPID", "R99999")), errorInfo, 0, 0),
                    foreign);
    // The pasted field has its own node as well as its own template, so editing one field cannot
    // alter the other through a shared node.
    EXPECT_NE(data->COMKey(foreign), data->COMKey(source));
    ASSERT_TRUE(TemplateOf(foreign));
    EXPECT_NE(TemplateOf(foreign), original);
    EXPECT_EQ(TemplateMetrics(foreign), TemplateMetrics(source));

    // A template that is no longer the source's: no copy of the source's.
    int32_t stale = -1;
    stale = Added(Fields().AddFromXML(3, stale, Parse(parsed, WithAttribute(element, "aTID", "R88888")), errorInfo, 0, 0),
                  stale);
    ASSERT_TRUE(TemplateOf(stale));
    // The source has derived metrics, so an empty list shows that its template was not used in
    // place of the one that could not be found.
    EXPECT_TRUE(TemplateOf(stale)->State().metrics.empty());
}

// A linked element names a dataset the document has, or none: a grid/graph whose dataset was
// removed writes none, and is made as the server holds it, linked with no data source.
TEST_F(GridGraphPaste, ALinkedElementNamesADatasetTheDocumentHasOrNone) {
    int32_t linked = -1;
    linked = Added(Fields().AddGridGraphLinked(dataset, 0, 0, 2, 2, linked, errorInfo), linked);
    const std::string element = ElementOf(linked);
    // Both bad elements below are made by replacing this attribute, so it has to be present.
    ASSERT_NE(element.find("aDS=\""), std::string::npos);
    Fields().Remove(linked, true, errorInfo);
    Forget();
    const std::string before = Snapshot();
    int32_t row = -1;
    // An ID the document does not know and an empty ID are both refused. An attribute that is
    // present must name a dataset; leaving it out is the accepted way to say there is none.
    for (const auto& bad : {WithAttribute(element, "aDS", "R77777"), WithAttribute(element, "aDS", "")}) {
        EXPECT_EQ(Fields().AddFromXML(3, row, Parse(parsed, bad), errorInfo, 0, 0), RWStatus::Failed) << bad;
        EXPECT_EQ(Snapshot(), before);
    }
    // Without "aDS", as a grid/graph whose dataset was removed writes it; without "aTID" too: the
    // template it names still shows the dataset here, which the removal would have cleared.
    const std::string orphan = WithoutAttribute(WithoutAttribute(element, "aDS"), "aTID");
    row = Added(Fields().AddFromXML(3, row, Parse(parsed, orphan), errorInfo, 0, 0), row);
    EXPECT_TRUE(data->Linked(row));
    EXPECT_EQ(TemplateOf(row)->State().origin, server::kTemplateLinked);
    // The link and the data source are independent here: the template is linked and yet has no
    // dataset.
    EXPECT_FALSE(TemplateOf(row)->State().dataSource);
    // With its dataset, the source gone: the template it had, linked still.
    row = Added(Fields().AddFromXML(3, row, Parse(parsed, element), errorInfo, 0, 0), row);
    EXPECT_TRUE(data->Linked(row));
    EXPECT_EQ(TemplateOf(row)->State().origin, server::kTemplateLinked);
    // The template's ID is the one the original element names, so with the source field removed
    // the paste takes that template back instead of making a copy.
    EXPECT_NE(element.find(" aTID=\"" + TemplateOf(row)->ID() + "\""), std::string::npos);
}

// A copy of a live source's template, or one made with the content of the template the element
// names, takes that template's origin with it: a source linked or unlinked since its element was
// written leaves the pasted node linked as its element says.
TEST_F(GridGraphPaste, APastedTemplateIsLinkedAsItsElementSays) {
    CRWFieldsFace face(document, strip->Fields());
    // The two flags give four cases: a live or a foreign source, each linked or unlinked at the
    // moment the element was written.
    for (const bool live : {true, false}) {
        for (const bool linkedWhenCopied : {true, false}) {
            SCOPED_TRACE(std::string(live ? "from its live source, " : "from a foreign container, ") +
                         (linkedWhenCopied ? "linked when copied" : "unlinked when copied"));
            const auto source = face.AddGridGraphLinked(dataset->Face(), 0, 0, 2, 2);
            source->SetLinked(linkedWhenCopied);
            // Written between the two SetLinked calls, so the text holds the first state and the
            // source, after the next change, the opposite one.
            std::string element = ElementOf(RowOf(source->FieldInfo()->ID()));
            if (!live) element = WithAttribute(element, "aPID", "R99999");
            // Makes element and source disagree. If the element says linked, the source's template
            // is now unlinked, and a paste that simply took over the template's origin would come
            // out unlinked.
            source->SetLinked(!linkedWhenCopied);
            int32_t pasted = -1;
            pasted = Added(Fields().AddFromXML(3, pasted, Parse(parsed, element), errorInfo, 0, 0), pasted);
            EXPECT_EQ(data->Linked(pasted), linkedWhenCopied);
            ASSERT_TRUE(TemplateOf(pasted));
            // The server's origin is checked along with the field's flag, since correcting just
            // one of them would leave the two in conflict.
            EXPECT_EQ(TemplateOf(pasted)->State().origin == server::kTemplateLinked, linkedWhenCopied);
        }
    }
}

// A grid/graph draws from the data source of the template its node holds, as a reading of the
// definition finds it, whatever its element names: a template made after the one "aTID" names
// brings that one's data source.
TEST_F(GridGraphPaste, APastedGridGraphDrawsFromItsTemplatesDataSource) {
    int32_t source = -1;
    source = Added(Fields().AddGridGraphFromDataset(dataset, false, 1, 1, 2, 2, source, errorInfo), source);
    const std::string element = WithAttribute(ElementOf(source), "aPID", "R99999");
    // Makes sure there is an attribute to take out below; otherwise the test would not show where
    // the data source came from.
    ASSERT_NE(element.find(" aDS=\"" + sales->ID() + "\""), std::string::npos);
    for (int32_t mode : {1, 3}) {
        int32_t pasted = -1;
        pasted = Added(Fields().AddFromXML(mode, pasted, Parse(parsed, WithoutAttribute(element, "aDS")), errorInfo, 0, 0),
                       pasted);
        ASSERT_TRUE(TemplateOf(pasted));
        // Establishes first that the template has the data source, so that a failure after this
        // line points to the field not having taken it over.
        ASSERT_EQ(TemplateOf(pasted)->State().dataSource, sales);
        const auto drawn = data->DataSource(pasted);
        ASSERT_TRUE(drawn) << "mode " << mode;
        EXPECT_EQ(drawn->ServerObject(), sales);
        // The element pasted had no aDS, but the field writes one, so a further copy carries the
        // data source that the first lacked.
        EXPECT_NE(ElementOf(pasted).find(" aDS=\"" + sales->ID() + "\""), std::string::npos);
    }
}

TEST_F(GridGraphPaste, CutPasteUndoAndRedoKeepATemplateNodeForTheField) {
    int32_t row = -1;
    row = Added(Fields().AddGridGraphFromUnits(dataset, Units({region, margin}), 0, 0, 2, 2, row, errorInfo), row);
    const std::string id = data->ID(row);
    const std::string element = ElementOf(row);
    auto& undo = *document->UndoStack();
    // The removal is undoable on its own, so cut and paste are two entries on the undo stack and
    // are undone one at a time, the paste first.
    ASSERT_EQ(Fields().Remove(row, false, errorInfo), RWStatus::Done);  // the cut half
    // Counts the strip's nodes without the cut field. The count has to come back to this after the
    // paste is undone and again after the cut is redone.
    const auto afterCut = ChildKeys(StripNode()).size();
    int32_t pasted = -1;
    pasted = Added(Fields().AddFromXML(1, pasted, Parse(parsed, element), errorInfo, 0.5, 0.5), pasted);
    // The cut field stood at 0, so 0.5 comes from the position passed to the paste.
    EXPECT_EQ(data->Left(pasted), 0.5);
    ASSERT_TRUE(TemplateOf(pasted));
    undo.Undo(1);  // the paste
    EXPECT_FALSE(Fields().Exists(data->ID(pasted)));
    EXPECT_EQ(ChildKeys(StripNode()).size(), afterCut);
    undo.Undo(1);  // the cut
    ASSERT_TRUE(Fields().Exists(id));
    EXPECT_EQ(data->COMKey(RowOf(id)), ChildKeys(StripNode()).back());
    // The text is compared whole, so position, template ID and data source must all return, though
    // the node holding the template is a different one.
    EXPECT_EQ(ElementOf(RowOf(id)), element);
    // Redoes the cut, which now has to drop the node that undo made and not the one the cut first
    // removed.
    undo.Redo(1);
    EXPECT_FALSE(Fields().Exists(id));
    EXPECT_EQ(ChildKeys(StripNode()).size(), afterCut);
}

// Each grid/graph has a template of its own, the store keeps it as the model holds it, and a
// template whose grid/graph went (removed, or its paste undone) leaves the store; undo finds it.
TEST_F(GridGraphPaste, EachGridGraphsOwnTemplateAndNoOrphanGoThroughTheStore) {
    int32_t source = -1;
    source = Added(Fields().AddGridGraphFromUnits(dataset, Units({region}), 1, 1, 2, 2, source, errorInfo), source);
    // The changed container ID gives the paste a template of its own, so that two templates with
    // like content have to be told apart in the store.
    const std::string foreignElement = WithAttribute(ElementOf(source), "aPID", "R99999");
    int32_t foreign = -1;
    foreign = Added(Fields().AddFromXML(3, foreign, Parse(parsed, foreignElement), errorInfo, 0, 0), foreign);
    const std::string sourceTemplate = TemplateOf(source)->ID(), foreignTemplate = TemplateOf(foreign)->ID();
    ASSERT_NE(sourceTemplate, foreignTemplate);
    auto& objects = *builder.Server()->Objects();
    // Writes the store afresh at each call, so every check sees the state after the latest edit.
    const auto stored = [&] { return server::CServerStore::SaveToText(*builder.Server()); };
    const auto holds = [&](const std::string& text, const std::string& id) {
        return text.find("id=\"" + id + "\"") != std::string::npos;
    };
    const std::string both = stored();
    EXPECT_TRUE(holds(both, sourceTemplate));
    EXPECT_TRUE(holds(both, foreignTemplate));
    // Loading the text and saving it again must give the same text, which shows that neither
    // template is lost or merged on the way through.
    EXPECT_EQ(server::CServerStore::SaveToText(*server::CServerStore::LoadFromText(both)), both);

    const std::string foreignID = data->ID(foreign);
    ASSERT_EQ(Fields().Remove(foreign, true, errorInfo), RWStatus::Done);
    // The template must go from the server's objects as well as from the saved text, or it would
    // be kept without a field that uses it.
    EXPECT_FALSE(objects.Find(foreignTemplate));
    EXPECT_FALSE(holds(stored(), foreignTemplate));
    document->UndoStack()->Undo(1);  // the removal: the grid/graph comes back with its template
    // The template comes back under its old ID, although it had left the store in between.
    EXPECT_EQ(TemplateOf(RowOf(foreignID))->ID(), foreignTemplate);
    EXPECT_TRUE(holds(stored(), foreignTemplate));
    document->UndoStack()->Undo(1);  // the paste
    EXPECT_FALSE(Fields().Exists(foreignID));
    // With the paste undone the copied template goes again, while the source's, which has its own
    // field, stays.
    EXPECT_FALSE(holds(stored(), foreignTemplate));
    EXPECT_TRUE(holds(stored(), sourceTemplate));
}

}  // namespace
}  // namespace rw
