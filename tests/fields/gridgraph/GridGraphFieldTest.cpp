/*
 * Checks the grid/graph field on a real strip: how its properties are stored, logged and notified,
 * how its edits reach the server's template, what it loads, and which values and providers it
 * offers. Tests get a field from Grid(), which binds it, ties it to a template node and forgets
 * what that logged. They then edit it, through a setter or through ChangeProperty, and compare
 * Records and Notified, which tell what came since the last Forget. A Forget therefore belongs
 * between the setup and the edit under test. GridGraphProviders adds the bands of a whole layout,
 * since which providers are valid depends on the group level.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/modRWCommon.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "fields/SharedFieldFixture.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "support/LayoutObjects.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "fields/simple/CRWFieldText.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "support/DocumentParts.h"
#include "support/SparseFormat.h"
#include "platform/server/CAutostyle.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CReport.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CTemplate.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IPropertySets.h"
#include "support/ErrorOf.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

// A data source that is not the report itself but answers the same report.
class ReportView : public IServerObject, public IDataSourceHandle {
public:
    explicit ReportView(std::shared_ptr<server::CReport> report) : report_(std::move(report)) {}
    // The ID differs from the report's, and so does the object. Only ServerObject() leads back to
    // the same report, so comparing pointers or IDs of the sources themselves would take the two
    // for different ones.
    std::string ID() const override { return "view of " + report_->ID(); }
    std::string Name() const override { return report_->Name(); }
    int32_t Type() const override { return report_->Type(); }
    int32_t Subtype() const override { return 0; }
    int32_t Flags() const override { return 0; }
    int32_t ExtendedFlags() const override { return 0; }
    std::shared_ptr<IPropertySets> PropertySets() override { return report_->PropertySets(); }
    std::shared_ptr<IFormatFactory> FormatFactory() override { return report_->FormatFactory(); }
    std::shared_ptr<IObjectSource> ObjectSource() override { return report_->ObjectSource(); }
    std::shared_ptr<IReportTemplate> Template() override { return report_->Template(); }
    std::shared_ptr<IServerObject> ServerObject() override { return report_; }
    int32_t ViewMode() override { return report_->ViewMode(); }

private:
    std::shared_ptr<server::CReport> report_;
};

// Grid/graphs of a real strip, each on a template node of its own in the strip's server node.
class GridGraphField : public test::SharedFields {
protected:
    // Makes a field that is complete for template edits. It ends with a Forget, so calling it in
    // the middle of a test also drops the records and notifications of the fields made before.
    std::shared_ptr<CRWFieldGridGraph> Grid() {
        auto grid = AddKind<CRWFieldGridGraph>(RWFieldType::GridGraph);
        std::string key;
        Manipulator().ManipAddTemplateNode(*document, strip->COMKey(), builder.AddObject(server::kTypeTemplate, "T"),
                                           errorInfo, key, status);
        EXPECT_EQ(status, RWStatus::Done);
        // The key in the row is the only tie between the field and its server node. A field made
        // by AddKind alone has none, which the tests for an absent template make use of.
        data->SetCOMKey(grid->RowIndex(), key);
        // AddKind has already forgotten once, but before the template node was added; this drops
        // what the node and the key brought.
        Forget();
        return grid;
    }
    CRWDocumentManipulator& Manipulator() { return *document->DocumentManipulator(false); }
    static std::shared_ptr<server::CTemplate> ServerTemplate(CRWFieldGridGraph& grid) {
        // Null when the field has no template of the server's own class, so tests that depend on
        // it assert it first.
        return std::dynamic_pointer_cast<server::CTemplate>(grid.Template());
    }
    static Variant LayoutMode(IServerObject& object) {
        // Serves as a marker: the template and an autostyle get different numbers, and the number
        // found afterwards tells whose look the template has.
        return object.PropertySets()->Item("GraphInfo")->Item("LayoutMode")->Value();
    }
    static void SetLayoutMode(IServerObject& object, int32_t mode) {
        object.PropertySets()->Item("GraphInfo")->Item("LayoutMode")->SetValue(Variant(mode));
    }
    int32_t Datasets() { return document->Datasets()->Count(); }
    // Records whose values are objects, which Records cannot write as text.
    std::size_t Logged() const { return services->manager->pushed.size(); }
    // The field's element, to tell that a failed edit changed nothing.
    std::string ElementOf(CRWFieldGridGraph& grid) {
        CRWStringConcatenator buffer;
        EXPECT_EQ(grid.SaveToXML(buffer, errorInfo), RWStatus::Done);
        return buffer.GetString();
    }

    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales");
};

TEST_F(GridGraphField, ThePropertyTableIsTheCataloguesOwnGridGraphProperties) {
    std::set<int32_t> ids;
    for (const auto& row : kGridGraphProperties) {
        SCOPED_TRACE(row.name);
        // The insert reports false for an ID already seen, so a property listed twice fails here
        // under its name.
        EXPECT_TRUE(ids.insert(row.id).second);
        EXPECT_TRUE(RWDoesFieldSupportProperty(1, row.id));
        EXPECT_FALSE(RWIsCommonFieldProp(row.id));
    }
    // Adding a row to the table or taking one out means changing this number too.
    EXPECT_EQ(ids.size(), 40u);
}

// Every plain property through the dispatch: stored as given (no checks), one record, one
// notification, read back by the property sheet.
TEST_F(GridGraphField, PlainPropertiesStoreLogAndNotifyWhateverTheyAreGiven) {
    auto grid = Grid();
    for (const auto& row : kGridGraphProperties) {
        if (row.rule != RWGridGraphRule::Plain) continue;
        SCOPED_TRACE(row.name);
        // Each value has to differ from the field's default, or the change would not count and no
        // record would come. The integer is negative and needs more than 16 bits, so clamping or
        // cutting it would show.
        const Variant value = row.type == VariantType::Bool  ? Variant(true)
                              : row.type == VariantType::I4  ? Variant(int32_t{-70000})
                              : row.type == VariantType::R8  ? Variant(0.25)
                                                             : Variant(std::string("Q3 Sales"));
        EXPECT_EQ(grid->ChangeProperty(row.id, value, errorInfo), RWStatus::Done);
        EXPECT_EQ(GetFieldPropValue(std::static_pointer_cast<IRWField>(grid), row.id), value);
        ASSERT_EQ(Records().size(), 1u);
        EXPECT_EQ(Notified(), Texts{std::to_string(row.id) + "@" + grid->ID()});
        EXPECT_EQ(grid->ChangeProperty(row.id, value, errorInfo), RWStatus::Done);
        EXPECT_EQ(Records().size(), 1u);  // the same value again is no change
        // One field serves for all the rows, so its log is emptied after each; otherwise the next
        // row would find two records.
        Forget();
    }
    grid->SetTitleHeight(0.2);
    Forget();
    // The two heights differ by one ten-millionth, which a comparison with a tolerance could pass
    // over.
    grid->SetTitleHeight(0.2000001);  // compared exactly
    EXPECT_EQ(Records(), Texts{"171:0.2>0.2000001"});
    grid->SetWidgetID(999);  // far beyond the widget catalogue
    EXPECT_EQ(grid->WidgetID(), 999);
}

struct DisplayModeCase {
    int32_t mode;
    Texts records;
    Texts heard;  // property ids, the field's ID added by the test
    int32_t sizeModes;
};

TEST_F(GridGraphField, DisplayModesOneAndTwoResetBothSizeModesInOneStep) {
    // The records begin with the display mode and then give the two resets, while the
    // notifications end with it: the resets run inside the change, after it is logged and before
    // it is told. The last case sets the mode the field already has, so nothing is logged and the
    // size modes stay at 2.
    const DisplayModeCase cases[] = {
        {2, {"50:0>2", "215:2>0", "58:2>0"}, {"215", "58", "50"}, 0},
        {1, {"50:0>1", "215:2>0", "58:2>0"}, {"215", "58", "50"}, 0},
        {3, {"50:0>3"}, {"50"}, 2},
        {0, {}, {}, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mode);
        auto grid = Grid();
        grid->SetWidthMode(2);
        grid->SetHeightMode(2);
        Forget();
        const int32_t steps = Steps();
        grid->SetGridDisplayMode(test.mode);
        EXPECT_EQ(grid->GridDisplayMode(), test.mode);
        EXPECT_EQ(Records(), test.records);
        Texts heard;
        for (const auto& id : test.heard) heard.push_back(id + "@" + grid->ID());
        EXPECT_EQ(Notified(), heard);
        // Three records but one step, so a single undo takes back the display mode together with
        // both size modes.
        EXPECT_EQ(Steps(), steps + (test.records.empty() ? 0 : 1));
        EXPECT_EQ(grid->WidthMode(), test.sizeModes);
        EXPECT_EQ(grid->HeightMode(), test.sizeModes);
    }
}

TEST_F(GridGraphField, TitleBarAndPrefetchResetTheSizeModesOnlyWhenSwitchedOnWithRulesOn) {
    // Both properties are switches with the same effect on the size modes, so they run through the
    // same four checks.
    for (const int32_t id : {142, 54}) {
        for (const bool propagate : {true, false}) {
            SCOPED_TRACE(std::to_string(id) + (propagate ? " rules on" : " rules off"));
            auto grid = Grid();
            grid->SetWidthMode(2);
            grid->SetHeightMode(2);
            grid->SetPropagatePropertyChanges(propagate);
            Forget();
            const std::string key = std::to_string(id);
            EXPECT_EQ(grid->ChangeProperty(id, Variant(true), errorInfo), RWStatus::Done);
            // The size modes follow the switch, 58 before 215, the other way round than after a
            // display mode. With the rules off, the switch is logged alone.
            EXPECT_EQ(Records(), propagate ? (Texts{key + ":False>True", "58:2>0", "215:2>0"})
                                           : (Texts{key + ":False>True"}));
            Forget();
            EXPECT_EQ(grid->ChangeProperty(id, Variant(false), errorInfo), RWStatus::Done);
            // Switching off touches no size mode, whether the rules are on or not: a mode that was
            // reset does not come back.
            EXPECT_EQ(Records(), Texts{key + ":True>False"});
        }
    }
    // Loaded or replayed values keep their size modes, but a display mode still resets them.
    auto grid = Grid();
    grid->SetWidthMode(2);
    grid->SetHeightMode(2);
    grid->SetPropagatePropertyChanges(false);
    grid->SetShowTitleBar(true);
    EXPECT_EQ(grid->HeightMode(), 2);
    grid->SetGridDisplayMode(1);
    EXPECT_EQ(grid->HeightMode(), 0);
    EXPECT_EQ(grid->WidthMode(), 0);
}

TEST_F(GridGraphField, TitleBackColourAndGradientChooseTheTitleBackStyle) {
    auto grid = Grid();
    grid->SetTitleBackColor(255);
    // The style is set after the colour, because setting the colour would turn style 1 back to 0.
    grid->SetTitleBackStyle(1);
    Forget();
    grid->SetTitleBackColor(255);  // the same colour, but style 1 gives way
    // The style is logged first. The colour is logged too, although 255 replaces 255, because the
    // call did change something.
    EXPECT_EQ(Records(), (Texts{"150:1>0", "149:255>255"}));
    EXPECT_EQ(grid->TitleBackStyle(), 0);
    Forget();
    grid->SetTitleBackColor(255);  // style 0: nothing
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Notified().empty());

    grid->SetTitleGradientColor(0);  // the stored value, but style 0 becomes 2
    // The same rule from the other side: the gradient needs style 2, so choosing a gradient colour
    // changes the style even though the colour itself stays 0.
    EXPECT_EQ(Records(), (Texts{"150:0>2", "169:0>0"}));
    EXPECT_EQ(grid->TitleBackStyle(), 2);
    Forget();
    grid->SetTitleGradientVariant(0);
    EXPECT_TRUE(Records().empty());  // style 2 and the same value
    // Style 2 is in place by now, so the new variant is logged alone, without a record for the
    // style.
    grid->SetTitleGradientVariant(4);
    EXPECT_EQ(Records(), Texts{"170:0>4"});
}

TEST_F(GridGraphField, AnAutostyleIsAppliedToTheTemplateAndUndoneByItsCapture) {
    auto grid = Grid();
    const auto shown = ServerTemplate(*grid);
    ASSERT_TRUE(shown);
    // The template starts at 3 and the style carries 5, so the mode shows whether the style was
    // applied and whether the undo took it back.
    SetLayoutMode(*shown, 3);
    const auto styleB = builder.AddObject(server::kTypeAutostyle, "B");
    SetLayoutMode(*styleB, 5);

    // Nothing is selected yet, so setting nothing is no change and leaves no record.
    grid->SetAutoStyle(nullptr);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(grid->ChangeProperty(49, Variant(UnknownPtr(styleB)), errorInfo), RWStatus::Done);
    EXPECT_EQ(grid->AutoStyle(), styleB);
    EXPECT_EQ(LayoutMode(*shown), Variant(int32_t{5}));
    ASSERT_EQ(Logged(), 1u);
    EXPECT_EQ(Notified(), Texts{"49@" + grid->ID()});
    // The record's old value is not the style selected before, for there was none. It is an
    // autostyle captured from the template just before the new one was applied, and it is what the
    // undo needs to restore the look.
    const auto capture = QueryInterface<IServerObject>(
        services->manager->pushed.back()->Params()->Item(kParamOldValue).ToObject());
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->Type(), server::kTypeAutostyle);

    document->UndoStack()->Undo(1);
    EXPECT_EQ(LayoutMode(*shown), Variant(int32_t{3}));
    // After the undo the field names the capture as its style instead of going back to none,
    // because undoing means applying the capture.
    EXPECT_EQ(grid->AutoStyle()->ID(), capture->ID());

    // The style already selected runs again and is logged again.
    Forget();
    grid->SetAutoStyle(capture);
    // Unlike a plain property, an equal value is no reason to stop here: the style is applied to
    // the template again and gives a record of its own.
    EXPECT_EQ(Logged(), 1u);
}

TEST_F(GridGraphField, AnAutostyleWithoutATemplateIsAMissingObjectAndLogsNothing) {
    auto grid = AddKind<CRWFieldGridGraph>(RWFieldType::GridGraph);  // no template node
    const auto style = builder.AddObject(server::kTypeAutostyle, "B");
    EXPECT_FALSE(grid->AutoStyle());
    // The setter throws, while the dispatch below turns the same refusal into a Failed status.
    // Neither leaves a record behind.
    EXPECT_EQ(test::ErrorOf([&] { grid->SetAutoStyle(style); }), errors::ObjectRequired);
    EXPECT_EQ(grid->ChangeProperty(49, Variant(UnknownPtr(style)), errorInfo), RWStatus::Failed);
    EXPECT_TRUE(Records().empty());
    // A report is an object, so it is not an absent one but one of the wrong type, and the error
    // differs accordingly.
    EXPECT_EQ(test::ErrorOf([&] { Grid()->SetAutoStyle(sales); }), errors::TypeMismatch);  // no autostyle
}

TEST_F(GridGraphField, TheDataSourceIsTheServersAtOnceAndNeverLogged) {
    auto grid = Grid();
    EXPECT_EQ(grid->DataSourceID(), "");
    grid->SetDataSource(sales);
    EXPECT_EQ(grid->DataSourceID(), sales->ID());
    EXPECT_EQ(ServerTemplate(*grid)->State().dataSource, sales);
    // The source is on the server's template already and observers are told, but there is no
    // record, so the undo log knows nothing of this change.
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(Notified(), Texts{"23@" + grid->ID()});
    Forget();
    grid->SetDataSource(std::make_shared<ReportView>(sales));  // another object of the same report
    EXPECT_TRUE(Notified().empty());
    EXPECT_EQ(grid->DataSource().get(), static_cast<IDataSourceHandle*>(sales.get()));

    // Nothing on a field without a source still edits the node.
    auto other = Grid();
    // The source is put on the template behind the field's back. The field still believes it has
    // none, so setting nothing looks like no change, yet the call has to reach the server and
    // clear it.
    auto state = ServerTemplate(*other)->State();
    state.dataSource = sales;
    ServerTemplate(*other)->SetState(state);
    other->SetDataSource(nullptr);
    EXPECT_FALSE(ServerTemplate(*other)->State().dataSource);
    EXPECT_EQ(Notified(), Texts{"23@" + other->ID()});
}

TEST_F(GridGraphField, ALinkGoesToTheServerFirstAndShowsTheLinkedTemplate) {
    auto grid = Grid();
    grid->SetLinked(false);  // unchanged: the server is not asked
    EXPECT_EQ(ServerTemplate(*grid)->State().origin, server::kTemplateOwn);
    EXPECT_TRUE(Records().empty());
    // The link replaces the template the field shows. The one asked for afterwards is the linked
    // one, so a pointer taken before the call would still be the old template.
    grid->SetLinked(true);
    EXPECT_EQ(Records(), Texts{"78:False>True"});
    EXPECT_EQ(Notified(), Texts{"78@" + grid->ID()});
    ASSERT_TRUE(ServerTemplate(*grid));  // the linked template
    EXPECT_EQ(ServerTemplate(*grid)->State().origin, server::kTemplateLinked);
}

// The server refuses both edits of a field whose key names no template node.
TEST_F(GridGraphField, ARefusedDataSourceOrLinkLeavesTheFieldAsItWas) {
    auto grid = Grid();
    // The key now names the strip's node, which exists but holds no template, so the refusal comes
    // from the server and not from a failed lookup in the field.
    data->SetCOMKey(grid->RowIndex(), strip->COMKey());
    const std::string before = ElementOf(*grid);
    Forget();
    EXPECT_NE(test::ErrorOf([&] { grid->SetDataSource(sales); }), 0);
    // The field still has no source, because the server is asked before the field takes the new
    // value. Setting it first would leave the two disagreeing after a refusal.
    EXPECT_FALSE(grid->DataSource());
    EXPECT_NE(test::ErrorOf([&] { grid->SetLinked(true); }), 0);
    EXPECT_EQ(grid->ChangeProperty(78, Variant(true), errorInfo), RWStatus::Failed);
    EXPECT_EQ(ElementOf(*grid), before);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Notified().empty());
    // Reset so that the Failed below can only come from PopulateTemplate and not from an earlier
    // call that shares this member.
    status = RWStatus::Done;
    grid->PopulateTemplate(sales, 2, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
}

TEST_F(GridGraphField, PopulatingAddsTheDatasetOnceAndTakesTheViewInModeOne) {
    sales->SetViewMode(7);
    const auto region = builder.AddAttribute("Region");
    const auto revenue = builder.AddObject(server::kTypeMetric, "Revenue");
    // Region and Revenue become units of the template, in this order; the form is in the working
    // set too but does not become one.
    sales->AddWorkingSetObject(region, "Region");
    sales->AddWorkingSetObject(revenue, "Revenue");
    sales->AddWorkingSetObject(builder.AddObject(server::kTypeForm, "ID"), "ID");  // no unit of its own
    auto grid = Grid();
    // Both size modes are moved off 0, so that the reset which comes with display mode 2 can be
    // seen.
    grid->SetWidthMode(2);
    grid->SetHeightMode(2);
    const int32_t before = Datasets();
    grid->PopulateTemplate(sales, 1, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Datasets(), before + 1);
    EXPECT_TRUE(document->Datasets()->Exists(sales->ID()));
    // In mode 1 the display mode follows the report's view, here view mode 7 to display mode 2.
    // View mode 4, tried further down, has no counterpart and leaves the field's mode alone.
    EXPECT_EQ(grid->GridDisplayMode(), 2);
    EXPECT_EQ(grid->WidthMode(), 0);
    EXPECT_EQ(grid->HeightMode(), 0);
    // The whole log is counted here, not a difference as elsewhere: after populating there is
    // nothing left to undo, not even the size modes set above.
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(grid->DataSourceID(), sales->ID());
    EXPECT_EQ(ServerTemplate(*grid)->State().populateMode, 1);
    EXPECT_EQ(ServerTemplate(*grid)->State().units, (std::vector<std::shared_ptr<IServerObject>>{region, revenue}));

    // Mode 2 keeps the display mode and still tells of it; the dataset is there already.
    Forget();
    auto other = Grid();
    other->PopulateTemplate(sales, 2, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // The dataset is found by the report's ID, so a second field filled from the same report adds
    // none.
    EXPECT_EQ(Datasets(), before + 1);
    EXPECT_EQ(other->GridDisplayMode(), 0);
    // Property 50 is told of although its value stayed 0, so observers hear of the filled template
    // in mode 2 as well.
    EXPECT_EQ(Notified(), (Texts{"23@" + other->ID(), "50@" + other->ID()}));

    // A view without a display mode of its own leaves it.
    sales->SetViewMode(4);
    other->PopulateTemplate(sales, 1, errorInfo, status);
    EXPECT_EQ(other->GridDisplayMode(), 0);

    // Under a notification lock the population still succeeds.
    {
        // The lock ends with this block. Populating tells of properties 23 and 50, and its success
        // must not depend on whether anyone can be told.
        NotificationLock lock(*document->Observers());
        other->PopulateTemplate(sales, 2, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
    }
}

TEST_F(GridGraphField, PopulatingFromWhatIsNoDataSourceChangesNothing) {
    auto grid = Grid();
    const std::string before = ElementOf(*grid);
    const int32_t datasets = Datasets();
    grid->PopulateTemplate(builder.AddObject(server::kTypeAutostyle, "B"), 1, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(ElementOf(*grid), before);
    // A dataset added before the source was checked would stay in the document although the field
    // got nothing from it.
    EXPECT_EQ(Datasets(), datasets);
    EXPECT_TRUE(Notified().empty());
}

// What the server keeps of a bound, linked and populated template survives its store.
TEST_F(GridGraphField, ABoundLinkedTemplateSurvivesTheServersStore) {
    auto grid = Grid();
    sales->SetViewMode(2);
    grid->PopulateTemplate(sales, 1, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    grid->SetLinked(true);
    sales->AddWorkingSetObject(builder.AddAttribute("Region"), "Region");
    // The first call ran while the working set was still empty. Region came later, so the one unit
    // expected below proves that populating also reaches a template already linked.
    grid->PopulateTemplate(sales, 2, errorInfo, status);
    // ID and key are kept as text because the reloaded server has objects of its own. For the same
    // reason the source is compared below by ID and not by pointer.
    const std::string templateId = grid->Template()->ID();
    const std::string key = grid->COMKey();

    const auto reloaded = server::CServerStore::LoadFromText(server::CServerStore::SaveToText(*builder.Server()));
    const auto definition =
        std::dynamic_pointer_cast<server::CDocumentDefinition>(reloaded->Objects()->Find(banded.definition->ID()));
    ASSERT_TRUE(definition);
    const auto node = QueryInterface<ITemplateNode>(definition->FindNode(1, key));
    ASSERT_TRUE(node);
    // The node is asked for its linked template together with the reloaded definition, so the link
    // has to have come back with the store and cannot lean on the live document.
    const auto linked = std::dynamic_pointer_cast<server::CTemplate>(node->GetLinkedTemplate(definition));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->ID(), templateId);
    EXPECT_EQ(linked->State().origin, server::kTemplateLinked);
    ASSERT_TRUE(linked->State().dataSource);
    EXPECT_EQ(linked->State().dataSource->ID(), sales->ID());
    ASSERT_EQ(linked->State().units.size(), 1u);
    EXPECT_EQ(linked->State().units[0]->Name(), "Region");
    const auto report = std::dynamic_pointer_cast<server::CReport>(reloaded->Objects()->Find(sales->ID()));
    EXPECT_EQ(report->ViewMode(), 2);
}

// ---- What applies, what is offered, what loads ----

struct SupportsCase {
    int32_t displayMode;
    int32_t widget;
    std::vector<std::pair<int32_t, bool>> answers;
};

TEST_F(GridGraphField, SupportNarrowsByDisplayModeAndWidget) {
    // Of the modes tried, 58 and 215, the size modes, apply only in 0, as 1 and 2 reset them. 48
    // and 53 need mode 2, and 51 and 52 apply in 0 and 2 but not in 1. 188 and 189 apply without a
    // widget and not with widget 3.
    const SupportsCase cases[] = {
        {0, 0, {{58, true}, {215, true}, {51, true}, {52, true}, {48, false}, {53, false}, {188, true}, {189, true}}},
        {2, 3, {{58, false}, {215, false}, {48, true}, {53, true}, {51, true}, {52, true}, {188, false}, {189, false}}},
        {1, 0, {{58, false}, {215, false}, {48, false}, {53, false}, {51, false}, {52, false}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.displayMode);
        auto grid = Grid();
        grid->SetGridDisplayMode(test.displayMode);
        grid->SetWidgetID(test.widget);
        for (const auto& [id, expected] : test.answers) EXPECT_EQ(grid->Supports(id), expected) << id;
        // These three are refused in each case, whatever the display mode or widget; 148 below is
        // accepted in each.
        for (const int32_t never : {78, 151, 122}) EXPECT_FALSE(grid->Supports(never)) << never;
        EXPECT_TRUE(grid->Supports(148));
    }
    // A catalogue with a grid/graph widget that takes providers opens 122 to every grid/graph.
    auto widgets = std::make_shared<CRWWidgets>();
    widgets->Parse(R"(<widgets><widget id="w" maxSecondaryProviders="2"/></widgets>)", errorInfo, status);
    test::DocumentPeer::SetWidgets(*document, widgets);
    // The new field has no widget chosen. What opens 122 is that some widget in the catalogue
    // takes providers, not that this field uses it.
    EXPECT_TRUE(Grid()->Supports(122));
}

TEST_F(GridGraphField, OfferedValuesFollowTheTitleBarPrefetchAndCatalogue) {
    auto grid = Grid();
    EXPECT_EQ(Offered(*grid, 58), (std::vector<int32_t>{0, 2}));
    grid->SetShowTitleBar(true);
    // Only 0 is left, the value that switching the title bar on resets the mode to. Offering 2
    // would let the user pick what the switch had just taken away.
    EXPECT_EQ(Offered(*grid, 215), (std::vector<int32_t>{0}));
    // Switched off before prefetch goes on, so that the narrowing seen next is due to prefetch
    // alone.
    grid->SetShowTitleBar(false);
    grid->SetGridPrefetch(true);
    EXPECT_EQ(Offered(*grid, 58), (std::vector<int32_t>{0}));
    // The values come in a fixed order that is not ascending, and the comparison includes that
    // order.
    EXPECT_EQ(Offered(*grid, 189), (std::vector<int32_t>{0, 1, 4, 10, 3, 2, 5, 6, 8, 9, 7, 11}));
    // The property is supported, as the test above shows, but takes free values: an empty list
    // does not mean that it does not apply.
    EXPECT_TRUE(Offered(*grid, 148).empty());
    EXPECT_EQ(Offered(*grid, 3).size(), 3u);

    std::vector<Variant> widgets;
    grid->QuerySupportedValues(212, widgets);
    // Each entry is a text of number, asterisk and name. Eight widgets and the leading "0*(None)"
    // make nine; the catalogue never read leaves only that first entry.
    ASSERT_EQ(widgets.size(), 9u);  // none, then the built-in catalogue
    EXPECT_EQ(widgets[0].ToString(), "0*(None)");
    EXPECT_EQ(widgets[1].ToString(), "1*Cylinder");
    EXPECT_EQ(widgets[8].ToString(), "8*Time Series Slider");
    test::DocumentPeer::SetWidgets(*document, std::make_shared<CRWWidgets>());  // never read
    widgets.clear();
    grid->QuerySupportedValues(212, widgets);
    EXPECT_EQ(widgets.size(), 1u);
}

TEST_F(GridGraphField, DispatchIgnoresTheNarrowingAndNamesDataSourcesByDataset) {
    auto grid = Grid();
    // Property 48 is not supported in display mode 0, which a new field has, yet the dispatch
    // stores it. Supports() guides what is offered and does not guard what is set.
    EXPECT_EQ(grid->ChangeProperty(48, Variant(int32_t{70}), errorInfo), RWStatus::Done);
    EXPECT_EQ(grid->GridAreaPercent(), 70);
    EXPECT_EQ(grid->ChangeProperty(2, Variant(int32_t{255}), errorInfo), RWStatus::Done);
    EXPECT_EQ(grid->BackColor(), 255);

    std::shared_ptr<CRWDataset> added;
    document->Datasets()->Add(0, sales, nullptr, added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // The dispatch takes the dataset's ID as text, finds it among the document's datasets and sets
    // the report behind it as the source.
    EXPECT_EQ(grid->ChangeProperty(23, Variant(added->ID()), errorInfo), RWStatus::Done);
    EXPECT_EQ(grid->DataSourceID(), sales->ID());
    // An ID that names no dataset counts as no source: the call succeeds and clears the one just
    // set.
    EXPECT_EQ(grid->ChangeProperty(23, Variant(std::string("no such dataset")), errorInfo), RWStatus::Done);
    EXPECT_EQ(grid->DataSourceID(), "");
}

// The field's element with the attributes of its "eS" given by `edit`.
std::string WithStyle(std::string element, const std::vector<std::string>& drop, const std::string& add) {
    for (const auto& name : drop) {
        // The blank in front and the ="  behind make the name match whole, so dropping aGP leaves
        // aGPF alone. A name that is not there is passed over.
        const auto at = element.find(" " + name + "=\"");
        if (at == std::string::npos) continue;
        // Erases from the blank to the closing quote. For ' aGA="30"' the opening quote is 5 past
        // the blank and the closing one 8, so 8 + 1 = 9 characters go.
        element.erase(at, element.find('"', element.find('"', at) + 1) + 1 - at);
    }
    const auto style = element.find("<eS ");
    // The new attributes go right behind "<eS ", 4 characters, so the element needs an eS that
    // already has attributes. Names given in `add` should also be in `drop` when the element has
    // them, since XML allows an attribute only once.
    return element.insert(style + 4, add + " ");
}

TEST_F(GridGraphField, AFullLoadReadsEveryStyleAttributeWithDefaultsAndOtherMasksNone) {
    auto grid = Grid();
    grid->SetGridAreaPercent(30);
    grid->SetGridPosition(3);
    grid->SetTransitionType(4);
    const std::string saved = ElementOf(*grid);
    XMLDOMDocument xml;
    const auto pasted = Parse(xml, WithStyle(saved, {"aGA"}, R"(aGA="80")"));
    EXPECT_EQ(grid->LoadFromXML(pasted, 4, 0, errorInfo), RWStatus::Done);
    // With mask 4 the style is not read: the 80 in the element is ignored and the 30 set above
    // stays.
    EXPECT_EQ(grid->GridAreaPercent(), 30);

    const auto full = Parse(xml, WithStyle(saved, {"aGA", "aGP", "aGPF", "aTi", "aTrT"},
                                           R"(aGPF="True" aTi="Sales &amp; more" aTrT="9")"));
    EXPECT_EQ(grid->LoadFromXML(full, -1, 0, errorInfo), RWStatus::Done);
    // The attributes were dropped from the element, so a full load gives their defaults, 50 and 1,
    // and does not keep the 30 and 3 the field had.
    EXPECT_EQ(grid->GridAreaPercent(), 50);
    EXPECT_EQ(grid->GridPosition(), 1);
    EXPECT_TRUE(grid->GridPrefetch());
    EXPECT_EQ(grid->Title(), "Sales & more");
    EXPECT_EQ(grid->TransitionType(), 4);  // the full load leaves the transition
    EXPECT_EQ(Parse(xml, saved).IsNull(), false);
    // The element was saved before prefetch was switched on, so a full load of it has to switch
    // prefetch off again.
    EXPECT_EQ(grid->LoadFromXML(Parse(xml, saved), -1, 0, errorInfo), RWStatus::Done);
    EXPECT_FALSE(grid->GridPrefetch());
}

TEST_F(GridGraphField, ALoadWithAValueThatDoesNotConvertChangesNothing) {
    auto grid = Grid();
    grid->SetTitle("Kept");
    const std::string before = ElementOf(*grid);
    XMLDOMDocument xml;
    for (const char* bad : {R"(aGO="x")", R"(aGPF="perhaps")", R"(aDS="no such report")"}) {
        SCOPED_TRACE(bad);
        // Every element also carries a new title that would load. If values were applied one by
        // one, "New" would replace "Kept" before the bad value was met, and the comparison below
        // would show it.
        const auto element = Parse(xml, WithStyle(WithStyle(before, {"aTi", "aGO", "aGPF"}, R"(aTi="New")"), {}, bad));
        EXPECT_EQ(grid->LoadFromXML(element, -1, 0, errorInfo), RWStatus::Failed);
        EXPECT_EQ(ElementOf(*grid), before);
        // The rules have to be on again after a failure too; otherwise later switches of the title
        // bar or prefetch would stop resetting the size modes.
        EXPECT_TRUE(grid->PropagatePropertyChanges());
    }
    // The same attribute with the ID of a real report loads, so it was the unknown ID that failed
    // above.
    const auto withReport = Parse(xml, WithStyle(before, {}, "aDS=\"" + sales->ID() + "\""));
    EXPECT_EQ(grid->LoadFromXML(withReport, -1, 0, errorInfo), RWStatus::Done);
    EXPECT_EQ(grid->DataSourceID(), sales->ID());
}

TEST_F(GridGraphField, FormatsGiveTheGridValuesInModesZeroAndOneAndTheWidgetInModeZero) {
    auto format = std::make_shared<test::SparseFormat>();
    // The format answers only for what is put into it, so each check below tells either a value
    // that was given or what happens without one.
    format->Put("FormattingCrosstab", "GridAreaPercent", Variant(int32_t{30}));
    format->Put("FormattingView", "Title", Variant(std::string("From the format")));
    format->Put("FormattingWidget", "NonFlashRender", Variant(int32_t{1}));
    format->Put("FormattingTransitions", "Transition", Variant(std::string("")));
    for (const int32_t mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        auto grid = Grid();
        // Both are set off their defaults, so that a value left alone can be told from one reset
        // by the load.
        grid->SetWidgetID(5);
        grid->SetTransitionDuration(4);
        const int32_t area = grid->GridAreaPercent();
        EXPECT_EQ(grid->LoadFromFormat(format, mode, errorInfo), RWStatus::Done);
        EXPECT_EQ(grid->GridAreaPercent(), mode == 2 ? area : 30);
        EXPECT_EQ(grid->Title(), mode == 2 ? "" : "From the format");
        EXPECT_EQ(grid->WidgetNonFlashRendering(), mode == 2 ? 0 : 1);
        // Mode 0 reads the widget as well, and a format without one gives 0. Mode 1 takes the
        // grid's values and the rendering flag but keeps widget 5.
        EXPECT_EQ(grid->WidgetID(), mode == 0 ? 0 : 5);  // the format names no widget
        EXPECT_EQ(grid->TransitionDuration(), 4);         // no "Duration": untouched
    }
}

// ---- Secondary data providers ----

TEST_F(GridGraphField, ProvidersAreHiddenListedLoggedAndNotified) {
    auto grid = Grid();
    auto a = Grid();
    auto b = Grid();
    // The field starts with one provider, so the change that follows has an old list to log and a
    // provider that stays in use.
    grid->SetSecondaryDataProviders(a->ID());
    EXPECT_FALSE(a->Visible());
    Forget();
    const std::string list = a->ID() + "," + b->ID();
    EXPECT_EQ(grid->ChangeProperty(122, Variant(list), errorInfo), RWStatus::Done);
    EXPECT_EQ(grid->SecondaryDataProviders(), list);
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(b->Visible());
    const Texts records = Records();
    ASSERT_FALSE(records.empty());
    // Showing and hiding the providers may log entries of their own, so only the last is compared:
    // the list itself comes after them, in the records and in the notifications.
    EXPECT_EQ(records.back(), "122:" + a->ID() + ">" + list);
    EXPECT_EQ(Notified().back(), "122@" + grid->ID());
    Forget();
    grid->SetSecondaryDataProviders(list);  // the same list
    EXPECT_TRUE(Records().empty());
    grid->SetSecondaryDataProviders("," + b->ID() + ",");  // empty entries are passed over
    EXPECT_EQ(grid->SecondaryDataProviders(), b->ID());
}

TEST_F(GridGraphField, AProviderListNamingWhatIsNoOtherGridGraphOnceChangesNothing) {
    auto grid = Grid();
    auto a = Grid();
    auto text = AddKind<CRWFieldText>(RWFieldType::Text);
    grid->SetSecondaryDataProviders(a->ID());
    const std::string before = ElementOf(*grid);
    Forget();
    std::string lower = a->ID();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can have.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // In turn: a provider named twice, the same with its second mention in lower case, an ID of no
    // field, the field itself, and a field that is no grid/graph.
    for (const std::string& bad : {a->ID() + "," + a->ID(), a->ID() + "," + lower, std::string("R999999"),
                                   grid->ID(), text->ID()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(grid->ChangeProperty(122, Variant(bad), errorInfo), RWStatus::Failed);
        EXPECT_EQ(grid->SecondaryDataProviders(), a->ID());
        // The first two lists begin with a valid provider, so the whole list has to be checked
        // before the first link is touched.
        EXPECT_EQ(ElementOf(*grid), before);
        EXPECT_TRUE(Records().empty());
        EXPECT_TRUE(Notified().empty());
    }
}

// A layout of page, report, two group levels, detail header and detail strips (in that order in
// the layout's strip list), one grid/graph in each strip and a second one in the detail.
class GridGraphProviders : public GridGraphField {
protected:
    GridGraphProviders() {
        for (const char* id : {"G1", "G2"}) {
            auto group = std::make_shared<test::TestGroup>(id);
            group->layout = layout;
            // G1 goes in first and is the outer level, G2 the inner one; the expected lists below
            // rest on this order.
            layout->groups->levels.push_back(group);
            Register(group, body->ID());
        }
        const std::pair<RWSectionType, int32_t> bands[] = {
            {RWSectionType::PageHeader, server::kSectionPageHeader},
            {RWSectionType::PageFooter, server::kSectionPageFooter},
            {RWSectionType::ReportHeader, server::kSectionReportHeader},
            {RWSectionType::GroupHeader, server::kSectionGroupHeader},
            {RWSectionType::GroupFooter, server::kSectionGroupFooter},
            {RWSectionType::DetailHeader, server::kSectionDetailHeader},
        };
        int band = 0;
        for (const auto& [type, serverType] : bands) {
            // The group bands come once for each level, outer level first.
            for (const char* parent : {"G1", "G2"}) {
                const bool group = type == RWSectionType::GroupHeader || type == RWSectionType::GroupFooter;
                // Bands that belong to no group are made once, on the turn of G1. The two group
                // bands are made on both turns, so six kinds give eight bands, band0 to band7.
                if (!group && std::string(parent) == "G2") continue;
                auto node = banded.content.Section(serverType);
                node.Subsection();
                // A group band gets its group's ID as parent, and any other band the layout's.
                // This is how a strip can be traced to its level.
                const auto section = AddSection(type, group ? parent : layout->ID(), node.Node());
                Place(Strip(*section, 1), "band" + std::to_string(band++));
            }
        }
        Place(strip, "detail");
        Place(strip, "detail2");
    }
    void Place(const std::shared_ptr<CRWSubsection>& where, const std::string& name) {
        auto& strips = layout->subsections->subsections;
        // A strip joins the layout's list only if it is not the last one there. The detail strip
        // is placed twice in a row for its two fields and must be listed once, or its fields could
        // be offered twice.
        if (strips.empty() || strips.back() != where) strips.push_back(where);
        grids[name] = AddKind<CRWFieldGridGraph>(RWFieldType::GridGraph, where->Fields()->Data());
    }
    // The names of the grid/graphs `name` may take providers from, in the layout's order.
    Texts ValidFor(const std::string& name) {
        CRWFieldsCollection providers;
        providers.Initialize(document, errorInfo, status);
        grids[name]->GetValidSDPs(providers, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        Texts names;
        // The outer loop runs over the providers, counted from 1, so the names come out in the
        // order the field gave them and not in the map's alphabetical order.
        for (int32_t i = 1; i <= providers.Count(); ++i) {
            for (const auto& [other, grid] : grids) {
                if (grid->ID() == providers.Item(i).ToString()) names.push_back(other);
            }
        }
        return names;
    }

    std::map<std::string, std::shared_ptr<CRWFieldGridGraph>> grids;
};

TEST_F(GridGraphProviders, OnlyStripsOnTheSameOrAnOuterLevelOffer) {
    // band0/1 page header/footer, band2 report header, band3/4 group headers G1/G2, band5/6
    // group footers G1/G2, band7 detail header.
    const Texts all = {"band0", "band1", "band2", "band3", "band4", "band5", "band6", "band7", "detail2"};
    // The detail may take from every band and from its neighbour in the same strip, but not from
    // itself.
    EXPECT_EQ(ValidFor("detail"), all);
    // A page header gets only the page footer. The report header does not offer to it, though the
    // reverse holds, as the lists of the other bands show.
    EXPECT_EQ(ValidFor("band0"), (Texts{"band1"}));
    EXPECT_EQ(ValidFor("band4"), (Texts{"band0", "band1", "band2", "band3", "band5", "band6"}));
    // The outer group's header may use its own footer, band5, but not band4 and band6 of the inner
    // group. The inner header above may use both groups' bands.
    EXPECT_EQ(ValidFor("band3"), (Texts{"band0", "band1", "band2", "band5"}));
    EXPECT_EQ(ValidFor("band7"), (Texts{"band0", "band1", "band2", "band3", "band4", "band5", "band6"}));
    const auto face = std::dynamic_pointer_cast<IZEPRWFieldGridGraph>(grids["band0"]->Face());
    // The host gets the same answer as the field: the one provider found for band0 above.
    EXPECT_EQ(face->GetValidSDPs()->Count(), 1);
}

// ---- The host face ----

TEST_F(GridGraphField, TheHostFaceForwardsToTheGridGraph) {
    auto grid = Grid();
    const auto face = std::dynamic_pointer_cast<IZEPRWFieldGridGraph>(grid->Face());
    ASSERT_TRUE(face);
    // 0xFF00 is 65280, the number the record shows. Setting it through the face has to log and
    // notify just as the field's own setter does.
    face->SetTitleBorderTopColor(0xFF00);
    EXPECT_EQ(Records(), Texts{"158:0>65280"});
    EXPECT_EQ(Notified(), Texts{"158@" + grid->ID()});
    Forget();
    face->SetTitleBorderTopColor(0xFF00);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(face->TemplateNodeKey(), grid->Face()->COMKey());
    EXPECT_EQ(face->FieldInfo()->ID(), grid->ID());
    EXPECT_EQ(face->FieldInfo()->FieldType(), 1);
    EXPECT_EQ(face->TemplateID(), grid->Template()->ID());
    // "T" is the name Grid() gave the template, so the face reads it from the server's object.
    EXPECT_EQ(face->TemplateName(), "T");
    const auto none = std::dynamic_pointer_cast<IZEPRWFieldGridGraph>(AddKind<CRWFieldGridGraph>(RWFieldType::GridGraph)->Face());
    // Made without a template node, the field has no template to name, and the host gets a
    // ComError instead of an empty ID.
    EXPECT_THROW(none->TemplateID(), ComError);
}

}  // namespace
}  // namespace rw
