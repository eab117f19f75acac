/*
 * Checks what a document holds after it is loaded from a server definition: the tree of bands
 * under a layout, each layout's default dataset, and the list of layouts with its current one. A
 * test builds a definition with the fixture's builder, shapes its nodes, and only then loads it,
 * because the load is what turns nodes into layout objects. Objects are matched to the nodes they
 * came from by comparing COMKey with the node's key. The fixture's document, errorInfo and status
 * are shared by the helpers, so status tells the outcome of the latest call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "editing/CRWDocumentSelection.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWPropSets.h"
#include "tracking/RWCommandType.h"
#include "tracking/RWDocumentEvent.h"

namespace rw {
namespace {

using namespace server;
using test::Layouts;
using Kind = std::pair<RWObjectType, int32_t>;

// Equals the -1 that ChildKinds puts in place of a section type for a child that is not a section,
// so the two compare equal.
constexpr int32_t kNone = -1;

Kind SectionKind(RWSectionType type) { return {RWObjectType::Section, static_cast<int32_t>(type)}; }

// ---- The band tree ----

TEST_F(Layouts, NestedLevelsHangTheirInnerContentRightAfterTheirHeader) {
    // Each inner list is the grouping of one level, outermost first: region becomes levels[0] and
    // city, nested inside it, levels[1].
    auto banded = builder.AddBandedDefinition("Two levels", {{region}, {city}});
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    ASSERT_EQ(document->Layouts()->Count(), 1);
    auto layout = LayoutAt(1);

    // The whole ordered list is compared, so a missing, extra or misplaced band fails here, not
    // only a wrong kind.
    EXPECT_EQ(ChildKinds(layout->ID()),
              (std::vector<Kind>{SectionKind(RWSectionType::PageHeader), SectionKind(RWSectionType::ReportHeader),
                                 {RWObjectType::Groups, kNone}, SectionKind(RWSectionType::ReportFooter),
                                 SectionKind(RWSectionType::PageFooter)}));
    auto groups = layout->Groups();
    ASSERT_TRUE(groups);
    EXPECT_EQ(ChildKinds(groups->ID()), (std::vector<Kind>{{RWObjectType::Group, kNone}}));
    // Both levels share one shape and differ only in the second place: the outer level holds the
    // next group there, the innermost one holds the body.
    const auto levelKinds = [](RWObjectType inner) {
        return std::vector<Kind>{SectionKind(RWSectionType::GroupHeader), {inner, kNone},
                                 {RWObjectType::GroupUnits, kNone}, SectionKind(RWSectionType::GroupFooter)};
    };
    auto outer = groups->GetChild();
    ASSERT_TRUE(outer);
    EXPECT_EQ(ChildKinds(outer->ID()), levelKinds(RWObjectType::Group));
    auto inner = outer->Child();
    ASSERT_TRUE(inner);
    EXPECT_EQ(ChildKinds(inner->ID()), levelKinds(RWObjectType::Body));
    EXPECT_EQ(outer->COMKey(), banded.levels[0].Key());
    EXPECT_EQ(inner->COMKey(), banded.levels[1].Key());
    // The layout finds its body through the chain of levels, at the innermost one. GroupsBody is
    // null because the body hangs below a level here and not directly under the groups object.
    EXPECT_EQ(layout->Body(), inner->Body());
    EXPECT_EQ(layout->GroupsBody(), nullptr);
    // The content tree was not split into layout nodes, so the single layout carries the key of
    // the content node itself.
    EXPECT_EQ(layout->COMKey(), banded.content.Key());
}

TEST_F(Layouts, APageHeaderRootFillsTheDocumentsOwnAndOneInTheContentTheLayouts) {
    auto banded = builder.AddBandedDefinition("Page header in the content");
    auto inside = banded.content.Section(kSectionPageHeader);
    // Two subsections here against the one expected of the document's own page header: if the load
    // took this node for the document's, the count below would be 2.
    inside.Subsection();
    inside.Subsection();
    ASSERT_TRUE(Load(banded.definition));

    EXPECT_EQ(document->PageHeader()->COMKey(), banded.definition->Root(kTreePageHeader)->NodeKey());
    EXPECT_EQ(document->PageHeader()->Subsections()->Count(), 1);
    // The layout's own reads the page header node in the content tree.
    EXPECT_EQ(LayoutAt(1)->PageHeader()->COMKey(), inside.Key());
    EXPECT_EQ(document->PageFooter()->COMKey(), banded.definition->Root(kTreePageFooter)->NodeKey());
}

TEST_F(Layouts, ANodeOfAnUnknownTypeIsSkippedWithEverythingBelowIt) {
    auto banded = builder.AddBandedDefinition("Unknown node");
    auto unknown = banded.content.Section(14);
    // The branch below the unknown node is a complete body, with a detail section and a
    // subsection. A load that stepped over the node but still read its children would therefore
    // give the groups a second child.
    unknown.Section(kSectionBody).Section(kSectionDetail).Subsection();
    ASSERT_TRUE(Load(banded.definition));
    auto groups = LayoutAt(1)->Groups();
    EXPECT_EQ(document->Storage()->GetChildCount(groups->ID()), 1);  // the banded body alone
    EXPECT_EQ(groups->GetBody()->COMKey(), banded.body.Key());
}

TEST_F(Layouts, TreesThatCannotBeReadFailTheLoadWithNoLayoutCurrent) {
    auto banded = builder.AddBandedDefinition("Broken");
    banded.content.Section(kSectionBody);  // a body without detail section cannot be read
    ASSERT_FALSE(Load(banded.definition));
    EXPECT_EQ(status, RWStatus::Failed);
    // A load that succeeds makes the first layout current, so null shows that the failed one
    // stopped short of selecting anything.
    EXPECT_EQ(document->Selection()->CurrentLayout(), nullptr);
}

TEST_F(Layouts, ALevelWithoutHeaderHoldsItsContentFirst) {
    auto banded = builder.AddBandedDefinition("No header");
    // The level gets no group header section, and it stands beside the body that the banded
    // definition already has, so the groups object ends up with two children.
    auto level = banded.content.Section(kSectionGroupBy);
    auto body = level.Section(kSectionBody);
    body.Section(kSectionDetail).Subsection();
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    auto groups = LayoutAt(1)->Groups();
    std::shared_ptr<CRWGroup> loaded;
    // Child indexes start at 1. Both children are tried and the one that is a group is kept, so
    // the test does not depend on whether the level or the banded body comes first.
    for (auto object : {document->Storage()->GetChildByIndex(groups->ID(), 1), document->Storage()->GetChildByIndex(groups->ID(), 2)}) {
        if (auto candidate = QueryInterface<CRWGroup>(object)) loaded = candidate;
    }
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Body()->COMKey(), body.Key());
    // In a level with a header the inner content is the second child; without one it moves up to
    // the first place.
    EXPECT_EQ(document->Storage()->GetFirstChild(loaded->ID())->ObjectType(), RWObjectType::Body);
}

// ---- Default dataset ----

TEST_F(Layouts, WithoutADefaultEntryTheLayoutHasNoDefaultDataset) {
    auto banded = builder.AddBandedDefinition("No default");
    // The false adds the dataset without making it the default. The layout must then report an
    // empty ID and not fall back on the only dataset there is.
    banded.definition->OwnDatasets()->Add(sales, false);
    ASSERT_TRUE(Load(banded.definition));
    EXPECT_EQ(LayoutAt(1)->DefaultDatasetID(), "");
    EXPECT_EQ(LayoutAt(1)->DefaultDataset(), nullptr);
    EXPECT_EQ(LayoutAt(1)->GetVKBObjectFromDefaultDataSet(region->ID(), 12), nullptr);  // reported, not raised
}

TEST_F(Layouts, AServerMadeLayoutsOwnDefaultDatasetWinsOverTheDefinitions) {
    auto banded = builder.AddBandedDefinition("Two layouts");
    banded.definition->OwnDatasets()->Add(sales, true);
    banded.definition->OwnDatasets()->Add(stock, false);
    SplitIntoTwoLayouts(*banded.definition);
    // Children are counted from 0 here while LayoutAt counts from 1, so At(1) is the node that is
    // loaded as LayoutAt(2).
    auto second = banded.definition->Root(kTreeContent)->Children().At(1);
    CNodeBuilder(banded.definition, second, builder.Server()->Formats())
        .Set("FormattingLayout", "DefaultDatasetID", Variant(stock->ID()));
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();

    ASSERT_EQ(document->Layouts()->Count(), 2);
    // The first layout's node has no entry of its own and reads the definition's default, sales;
    // the second node's entry takes precedence over it.
    EXPECT_EQ(LayoutAt(1)->DefaultDatasetID(), sales->ID());
    EXPECT_EQ(LayoutAt(2)->DefaultDatasetID(), stock->ID());
    EXPECT_EQ(LayoutAt(2)->DefaultDataset()->ID(), stock->ID());
}

// The definition keeps one default dataset, which a layout node without an entry of its own reads,
// and a save writes each layout's into its node: a change of one layout's default dataset gives
// every layout node its own, so a load without a save reads each layout's, saved before or not.
TEST_F(Layouts, AChangedDefaultDatasetIsWhatALoadWithoutASaveReadsForEveryLayout) {
    for (const bool savedBefore : {false, true}) {
        SCOPED_TRACE(savedBefore ? "saved before" : "never saved");
        // Each pass builds its own definition, so entries written by the save in one pass cannot
        // reach the other.
        auto banded = builder.AddBandedDefinition("Two layouts");
        banded.definition->OwnDatasets()->Add(sales, true);
        banded.definition->OwnDatasets()->Add(stock, false);
        SplitIntoTwoLayouts(*banded.definition);
        const auto edited = Reloaded(banded.definition);
        ASSERT_TRUE(edited) << errorInfo->Description();
        if (savedBefore) {
            edited->Save(errorInfo, status);
            ASSERT_EQ(status, RWStatus::Done);
        }
        // Only the second layout changes. If the first layout's node were left without an entry,
        // it would follow the definition's single default and could come back on stock instead of
        // sales.
        LayoutAt(*edited, 2)->ChangeDefaultDataset(edited->Datasets()->Item(stock->ID()), true, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);

        // Nothing is saved between the change and this load, so the new document sees only what
        // the change itself sent to the definition.
        const auto again = Reloaded(banded.definition);
        ASSERT_TRUE(again) << errorInfo->Description();
        EXPECT_EQ(LayoutAt(*again, 1)->DefaultDatasetID(), sales->ID());
        EXPECT_EQ(LayoutAt(*again, 2)->DefaultDatasetID(), stock->ID());
        edited->Terminate();
        again->Terminate();
    }
}

// ---- The layout list ----

TEST_F(Layouts, TheFirstLayoutBecomesCurrentAndLookupsAnswerNothingOutsideTheList) {
    auto banded = builder.AddBandedDefinition("Current");
    ASSERT_TRUE(Load(banded.definition));
    auto& layouts = *document->Layouts();
    EXPECT_EQ(document->Selection()->CurrentLayout(), LayoutAt(1));
    // The load itself must announce the selection; where the event falls among the others heard is
    // left open.
    EXPECT_TRUE(std::any_of(Heard().begin(), Heard().end(),
                            [](const auto& heard) { return heard.id == static_cast<int32_t>(RWDocumentEvent::SelectLayout); }));
    // The list holds one layout and counts from 1, so these are the index just below the range, a
    // negative one, and the one just past the end.
    for (int32_t index : {0, -1, 2}) EXPECT_EQ(layouts.ItemByIndex(index), nullptr) << index;
    EXPECT_EQ(layouts.ItemByID(LayoutAt(1)->ID()), LayoutAt(1));
    EXPECT_EQ(layouts.ItemByID("R9999"), nullptr);
    EXPECT_EQ(layouts.ItemByID(document->PageHeader()->ID()), nullptr);  // not a child of the list
    // Selecting the first layout is part of loading and must not count as an edit.
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(Layouts, SettingTheCurrentLayoutAgainOrToNothingChangesNothing) {
    auto banded = builder.AddBandedDefinition("Current");
    ASSERT_TRUE(Load(banded.definition));
    // Both counts are taken after the load, which has already raised a selection event, so only
    // the two calls below can change them.
    const auto logged = services->manager->pushed.size();
    const auto heard = Heard().size();
    document->Selection()->SetCurrentLayout(LayoutAt(1));
    // Null is ignored and does not clear the selection, which is why the first layout is still
    // current at the end.
    document->Selection()->SetCurrentLayout(nullptr);
    EXPECT_EQ(services->manager->pushed.size(), logged);
    EXPECT_EQ(Heard().size(), heard);
    EXPECT_EQ(document->Selection()->CurrentLayout(), LayoutAt(1));
}

TEST_F(Layouts, AddFromXMLPlacesALayoutBeforeThePositionGiven) {
    auto banded = builder.AddBandedDefinition("From XML");
    ASSERT_TRUE(Load(banded.definition));
    XMLDOMDocument xml;
    // The position is 1 and the list already holds one layout, so the new one takes place 1 ahead
    // of the loaded layout. The ID given in the XML is kept as the layout's ID.
    xml.Load(R"(<eL aID="X1" aIx="1"/>)");
    std::shared_ptr<CRWLayout> added;
    document->Layouts()->AddFromXML(xml.DocumentElement(), added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(LayoutAt(1), added);
    EXPECT_EQ(added->ID(), "X1");
    // The list now holds two layouts, yet it writes only its own element with its ID and nothing
    // inside.
    EXPECT_EQ(XmlOf(*document->Layouts()), "<eLs aID=\"" + document->Layouts()->ID() + "\"></eLs>");
}

TEST_F(Layouts, GetAutoTextCodeGivesTheMacroOfEachCode) {
    auto banded = builder.AddBandedDefinition("Codes");
    ASSERT_TRUE(Load(banded.definition));
    // Codes 0 to 7 each have a macro. The last two cases lie just outside either end of that
    // range, and they give the empty macro instead of an error.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "{&USER}"},    {1, "{&DATETIME}"}, {2, "{&DOCUMENT}"}, {3, "{&EXECUTIONTIME}"}, {4, "{&FILTERDETAILS}"},
        {5, "{&PAGE}"},    {6, "{&PROJECT}"},  {7, "{&NPAGES}"},   {8, "{&}"},               {-1, "{&}"},
    };
    for (const auto& [code, macro] : cases) EXPECT_EQ(LayoutAt(1)->GetAutoTextCode(code), macro) << code;
}

}  // namespace
}  // namespace rw
