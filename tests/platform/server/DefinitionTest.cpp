/*
 * Checks how a document definition answers for its trees, nodes, fields, sorts, formats and
 * datasets. The fixture builds a banded definition grouped by one report, and most tests reach its
 * nodes through GetTree or FindNode and then ask for the interface they need. Tests of unusual
 * node states make loose nodes with NewNode and a freshly issued key instead. Positions given to
 * nodes and lists count from 1, whereas dataset indexes count from 0. Refusals are compared as
 * failure codes through FailureOf.
 */
#include <gtest/gtest.h>

#include "platform/server/CDatasetCollection.h"
#include "platform/server/CDefinitionNode.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"

namespace rw::server {
namespace {

using test::FailureOf;

// The order of the members matters: the builder makes the report, the report is the single unit of
// the definition's one group level, and the last member is the same definition seen through its
// interface.
class Definition : public ::testing::Test {
protected:
    CServerBuilder builder;
    std::shared_ptr<CReport> region = builder.AddReport("Region");
    BandedDefinition banded = builder.AddBandedDefinition("Sales", {{region}});
    std::shared_ptr<IDocumentDefinition> definition = banded.definition;
};

TEST_F(Definition, FindNodeAnswersOnlyTheTreeThatHoldsTheKey) {
    const std::string footerKey = banded.pageFooter.Key();
    // Three outcomes are kept apart: the right tree finds the node, another existing tree reports
    // ElementNotFound, and a tree number out of range reports InvalidArgument even though the key
    // exists.
    EXPECT_EQ(definition->FindNode(kTreePageFooter, footerKey)->NodeKey(), footerKey);
    EXPECT_EQ(FailureOf([&] { definition->FindNode(kTreeContent, footerKey); }), failures::ElementNotFound);
    EXPECT_EQ(FailureOf([&] { definition->FindNode(kTreeContent, "no such key"); }), failures::ElementNotFound);
    EXPECT_EQ(FailureOf([&] { definition->FindNode(0, footerKey); }), failures::InvalidArgument);
    EXPECT_EQ(FailureOf([&] { definition->GetTree(4); }), failures::InvalidArgument);
}

// A node held outside keeps itself and everything below it after its definition and server are
// gone, and the nodes made afterwards are other objects.
TEST(DefinitionNodes, OutliveTheDefinitionAndServerThatMadeThem) {
    // Lists the direct children only, in sibling order; it does not go down into them.
    const auto keysBelow = [](const IDefinitionNode& node) {
        std::vector<std::string> keys;
        for (auto child = node.FirstChild(); child; child = child->NextSibling()) keys.push_back(child->NodeKey());
        return keys;
    };
    // Declared outside the block so that the node outlives the builder. The keys are kept as
    // strings, to compare with what the node answers later.
    std::shared_ptr<IDefinitionNode> level;
    std::string levelKey;
    std::vector<std::string> below;
    {
        CServerBuilder builder;
        auto banded = builder.AddBandedDefinition("Gone", {{builder.AddReport("Region")}});
        level = banded.definition->GetTree(kTreeContent)->Child(2);
        levelKey = level->NodeKey();
        below = keysBelow(*level);
    }
    ASSERT_EQ(below.size(), 3u);
    // A node keeps what is below it but not what is above: with the definition gone, the parent is
    // answered as null instead of a dangling node.
    EXPECT_EQ(level->Parent(), nullptr);
    CServerBuilder builder;
    auto banded = builder.AddBandedDefinition("Next", {{builder.AddReport("Region")}});
    auto next = banded.definition->GetTree(kTreeContent)->Child(2);
    // The old node is still held, so its address cannot be used again and unequal pointers do mean
    // different objects.
    EXPECT_NE(next, level);
    EXPECT_EQ(level->NodeKey(), levelKey);
    EXPECT_EQ(keysBelow(*level), below);
    // Inside the part that was kept, the way up still works, because the parent here is the held
    // node itself.
    EXPECT_EQ(level->FirstChild()->Parent(), level);
    EXPECT_EQ(keysBelow(*next).size(), 3u);
}

TEST_F(Definition, NodesAnswerTheirPlaceTypeAndSectionType) {
    auto content = definition->GetTree(kTreeContent);
    ASSERT_EQ(content->ChildCount(), 3);  // report header, level, report footer
    auto level = content->Child(2);
    EXPECT_EQ(QueryInterface<ISectionNodeList>(level->Definition())->SectionType(), kSectionGroupBy);
    EXPECT_EQ(level->Parent()->NodeKey(), content->NodeKey());
    EXPECT_EQ(content->Parent(), nullptr);

    std::vector<int32_t> sectionTypes;
    // Walking by siblings must give the bands in the order header, body, footer; the vector
    // comparison checks the order and the number together.
    for (auto child = level->FirstChild(); child; child = child->NextSibling()) {
        sectionTypes.push_back(QueryInterface<ISectionNode>(child)->SectionType());
    }
    EXPECT_EQ(sectionTypes, (std::vector<int32_t>{kSectionGroupHeader, kSectionBody, kSectionGroupFooter}));

    auto units = QueryInterface<IGroupByNode>(level)->GroupByUnits();
    ASSERT_EQ(units->Count(), 1);
    EXPECT_EQ(units->Item(1)->Object()->ID(), region->ID());
    // The list holds one unit, so 2 is the first position past its end. The content tree has three
    // children, so 4 is the same case there.
    EXPECT_EQ(FailureOf([&] { units->Item(2); }), failures::BadIndex);
    EXPECT_EQ(FailureOf([&] { content->Child(4); }), failures::BadIndex);
}

// A node keeps what most nodes never set in a block it makes on first use: a node without one
// answers as one whose members were never set, and a member set and cleared answers unset again.
TEST_F(Definition, NodesAnswerUnsetMembersWhetherOrNotTheyEverHeldOne) {
    // NewNode and IssueKey are called on the concrete definition; the fixture keeps it alive for
    // as long as this reference is used.
    auto& own = *banded.definition;
    struct Members {
        std::string name;
        int32_t pageByStyle;
        std::string currentElement;
        std::string currentNodeKey;
        std::shared_ptr<IServerObject> object;  // the content and the template
        std::shared_ptr<CFormatObject> format;
    };
    // Each value differs from its unset counterpart below, so a setter that did nothing would be
    // caught by the first expect.
    const Members given{"Named", 2, "E1", "K1", region, builder.Server()->Formats()->NewFormat()};
    const Members unset{"", 0, "", "", nullptr, nullptr};
    // Content and template get the same object. The format goes in at index 1, which is the one
    // Format() reads back; the test of formats by index shows that index 2 leaves Format() null.
    const auto give = [](CDefinitionNode& node, const Members& members) {
        node.SetName(members.name);
        node.SetPageByStyle(members.pageByStyle);
        node.SetCurrentElement(members.currentElement);
        node.SetCurrentNodeKey(members.currentNodeKey);
        node.SetContent(members.object);
        node.SetTemplate(members.object);
        node.SetOwnFormat(1, members.format);
    };
    const auto expect = [](CDefinitionNode& node, const Members& members) {
        EXPECT_EQ(node.Name(), members.name);
        EXPECT_EQ(node.PageByStyle(), members.pageByStyle);
        EXPECT_EQ(node.CurrentElement(), members.currentElement);
        EXPECT_EQ(node.CurrentNodeKey(), members.currentNodeKey);
        EXPECT_EQ(node.Content(), members.object);
        EXPECT_EQ(node.Template(), members.object);
        EXPECT_EQ(node.Format(), members.format);
    };
    auto setAndCleared = own.NewNode(kNodeSection, kSectionSubsection, own.IssueKey());
    give(*setAndCleared, given);
    expect(*setAndCleared, given);
    // With content set, Definition() answers the content; once it is cleared, the node answers
    // itself, as the loop below checks.
    EXPECT_EQ(setAndCleared->Definition(), region);
    // There is no separate call for clearing: the same setters take the unset values.
    give(*setAndCleared, unset);
    // Setting what a node already answers changes nothing either.
    auto setUnset = own.NewNode(kNodeSection, kSectionSubsection, own.IssueKey());
    give(*setUnset, unset);
    // Null at an index that was never used must not leave an empty slot behind, or Formats() below
    // would no longer be empty.
    setUnset->SetFormatByIndex(2, nullptr);
    auto neverSet = own.NewNode(kNodeSection, kSectionSubsection, own.IssueKey());
    struct Case {
        const char* what;
        std::shared_ptr<CDefinitionNode> node;
    };
    // Three histories, one set of answers: code that reads a node must not be able to tell whether
    // the block was ever made.
    for (const auto& [what, node] : {Case{"never set", neverSet}, Case{"set and cleared", setAndCleared},
                                     Case{"set to unset", setUnset}}) {
        SCOPED_TRACE(what);
        expect(*node, unset);
        EXPECT_EQ(node->Definition(), node);
        EXPECT_EQ(node->GetLinkedTemplate(region), nullptr);
        EXPECT_TRUE(node->Formats().empty());
        // These four answer null as long as no list was made, so a caller has to test the result
        // before using it.
        EXPECT_EQ(node->ExistingUnits(), nullptr);
        EXPECT_EQ(node->ExistingFields(), nullptr);
        EXPECT_EQ(node->ExistingSorts(), nullptr);
        EXPECT_EQ(node->ExistingControls(), nullptr);
        // A section node does not support controls at all, which is a different answer from a
        // control node that has none and counts 0.
        EXPECT_EQ(FailureOf([&] { node->ControlCount(); }), failures::NotSupported);
        EXPECT_EQ(FailureOf([&] { node->FieldList(); }), failures::NotSupported);
    }
}

// A control or template node that never held a control answers none, and asking for one by
// position fails as for any position past the end.
TEST_F(Definition, ControlNodesWithoutControlsAnswerNone) {
    auto& own = *banded.definition;
    auto control = own.NewNode(kNodeControl, 0, own.IssueKey());
    EXPECT_EQ(control->ControlCount(), 0);
    EXPECT_EQ(FailureOf([&] { control->ControlItem(1); }), failures::BadIndex);
    // Clearing when there is nothing to clear is allowed, so callers need not look at the count
    // first.
    EXPECT_NO_THROW(control->ClearControls());
    EXPECT_EQ(FailureOf([&] { control->ControlList(); }), failures::NotSupported);

    auto templateNode = own.NewNode(kNodeTemplate, 0, own.IssueKey());
    EXPECT_EQ(templateNode->ControlDefinitionCount(), 0);
    EXPECT_EQ(FailureOf([&] { templateNode->ControlDefinition(1); }), failures::BadIndex);
    // A template node answers null for its missing control list, where the control node above
    // fails with NotSupported.
    EXPECT_EQ(templateNode->ControlList(), nullptr);
    EXPECT_EQ(templateNode->TemplateDataSource(), nullptr);
    EXPECT_EQ(templateNode->TemplateViewMode(), 1);
    EXPECT_FALSE(templateNode->TemplateLinked());
    templateNode->SetLinkedTemplate(region);
    // The link is reported as soon as a template is set; the same flag was false just before.
    EXPECT_TRUE(templateNode->TemplateLinked());
    EXPECT_EQ(templateNode->GetLinkedTemplate(region), region);
}

TEST_F(Definition, FormatObjectsByIndexAreKeptUntilReplaced) {
    auto node = QueryInterface<IControlContainerNode>(definition->GetTree(kTreePageHeader));
    EXPECT_EQ(node->FormatByIndex(2), nullptr);
    auto title = QueryInterface<IFormatObject>(builder.Server()->Formats()->NewObject(kTypeFormat, nullptr));
    node->SetFormatByIndex(2, title);
    EXPECT_EQ(node->FormatByIndex(2), title);
    // Index 2 is separate from the node's main format, so setting it leaves Format() unset.
    EXPECT_EQ(QueryInterface<IDefinitionTreeNode>(node)->Format(), nullptr);

    // A complete IFormatObject that the server's format factory did not make. It is refused with
    // NoInterface, so implementing the interface is not enough to be stored in a node.
    class ForeignFormat : public IFormatObject {
        std::string ID() const override { return "x"; }
        std::string Name() const override { return {}; }
        int32_t Type() const override { return kTypeFormat; }
        int32_t Subtype() const override { return 0; }
        int32_t Flags() const override { return 0; }
        int32_t ExtendedFlags() const override { return 0; }
        std::shared_ptr<IPropertySets> PropertySets() override { return nullptr; }
        std::shared_ptr<IFormatFactory> FormatFactory() override { return nullptr; }
        std::shared_ptr<IObjectSource> ObjectSource() override { return nullptr; }
    };
    EXPECT_EQ(FailureOf([&] { node->SetFormatByIndex(1, std::make_shared<ForeignFormat>()); }),
              failures::NoInterface);
}

TEST_F(Definition, FieldGroupsListTheirFieldsInOrderAndByKey) {
    // No key is given here, so the field gets one of its own, which is looked up further down. The
    // next field brings its key, IMG1.
    auto text = banded.detail.Field(kControlText, "Hello", "Greeting");
    banded.detail.Field(kControlImage, "logo.png", "Logo", "IMG1");
    auto group = QueryInterface<IThresholdsOwner>(definition->FindNode(kTreeContent, banded.detail.FieldGroup().Key()));
    auto fields = group->FieldNodes();
    ASSERT_EQ(fields->Count(), 2);
    // The type of the Variant chooses the lookup: a number is a position, a string is a key.
    EXPECT_EQ(fields->Item(Variant(int32_t{1}))->Text(), "Hello");
    EXPECT_EQ(fields->Item(Variant("IMG1"))->ImageSource(), "logo.png");
    EXPECT_EQ(fields->Item(Variant(text->Key()))->Name(), "Greeting");
    EXPECT_EQ(FailureOf([&] { fields->Item(Variant("nope")); }), failures::BadIndex);
    // The tree's root does offer the interface, but the call itself fails because the root is no
    // field group.
    EXPECT_EQ(FailureOf([&] { QueryInterface<IThresholdsOwner>(definition->GetTree(1))->FieldNodes(); }),
              failures::NotSupported);
    // IMG1 is taken by the image field, and a second field with that key is refused instead of
    // replacing the first.
    EXPECT_EQ(FailureOf([&] { banded.detail.Field(kControlText, "", "", "IMG1"); }), failures::InvalidArgument);
}

TEST_F(Definition, SortListsKeepTheirEntries) {
    auto sorts = QueryInterface<IGroupByNode>(banded.levels[0].Node())->GroupByUnits()->Sorts();
    auto entry = sorts->Add(3, 0);
    // The entry is filled in after it was added. Reading it back through Item(1) shows that the
    // list hands out the entry itself, not a copy made at the time of Add.
    entry->SetAttribute(region);
    entry->SetDirection(false);
    QueryInterface<ISortEntry2>(entry)->SetParentPosition(2);
    ASSERT_EQ(sorts->Count(), 1);
    EXPECT_EQ(sorts->Item(1)->Attribute(), region);
    EXPECT_FALSE(sorts->Item(1)->Direction());
    EXPECT_EQ(QueryInterface<ISortEntry2>(sorts->Item(1))->ParentPosition(), 2);
    sorts->Clear();
    EXPECT_EQ(sorts->Count(), 0);
}

TEST_F(Definition, DatasetsAndDefaultFormatsBelongToTheDefinition) {
    auto datasets = definition->Datasets();
    // The same datasets object is asked again after the addition, so it must reflect later changes
    // and not a snapshot.
    EXPECT_EQ(datasets->Default(), nullptr);
    banded.definition->OwnDatasets()->Add(region, true);
    EXPECT_EQ(datasets->Default()->Report(), region);
    // Asking twice for one number gives the same object, so a change made to a default format is
    // seen by whoever asks next; other numbers have their own.
    EXPECT_EQ(definition->DefaultFormat(4), definition->DefaultFormat(4));
    EXPECT_NE(definition->DefaultFormat(4), definition->DefaultFormat(10));
    EXPECT_EQ(QueryInterface<IDefinitionSource>(definition)->ServerObject()->Type(), kTypeDocument);
}

// One report may stand behind two entries: the first that remains is the one found.
TEST_F(Definition, AReportBehindTwoDatasetsIsFoundAtTheFirstThatRemains) {
    auto& datasets = *banded.definition->OwnDatasets();
    const auto other = builder.AddReport("Other");
    const auto shared = builder.AddReport("Shared");
    // The definition may already hold datasets, so positions are counted from its present size.
    // The three additions then stand as shared, other, shared.
    const std::size_t base = datasets.Entries().size();
    datasets.Add(shared, false);
    datasets.Add(other, false);
    datasets.Add(shared, false);
    EXPECT_EQ(datasets.IndexOf(shared->ID()), base);
    // Left are other at base and shared at base + 1, so the index must pass on to the second entry
    // and also move other down by one.
    const auto first = datasets.RemoveAt(base);
    EXPECT_EQ(datasets.IndexOf(shared->ID()), base + 1);
    EXPECT_EQ(datasets.IndexOf(other->ID()), base);
    // Put back at the end, the entry comes after the one that stayed, which therefore remains the
    // one found: the place in the list counts, not which was added first.
    datasets.Insert(base + 2, first);
    EXPECT_EQ(datasets.IndexOf(shared->ID()), base + 1);
    // This takes out the entry that was found, and the one put back slides from base + 2 to base +
    // 1. The same index is thus answered for a different entry.
    datasets.RemoveAt(base + 1);
    EXPECT_EQ(datasets.IndexOf(shared->ID()), base + 1);
    datasets.RemoveAt(base + 1);
    // With its last entry gone the report is no longer found, while the other report keeps its
    // place.
    EXPECT_EQ(datasets.IndexOf(shared->ID()), std::nullopt);
    EXPECT_EQ(datasets.IndexOf(other->ID()), base);
}

}  // namespace
}  // namespace rw::server
