/*
 * Checks how a row of the field table reaches template nodes, templates and autostyles when its
 * container is a strip loaded from a document definition. The fixture builds the definition first,
 * loads the strip from it, and takes the table from the strip's field collection. The tests that
 * add a row give it a node key and read back what the table resolves from that key, the linked
 * flag and the template's property sets. Nodes and the document instance are changed between
 * reads, so the order of statements within a test matters.
 */
#include <gtest/gtest.h>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "layout/BandsFixture.h"
#include "platform/server/CDocumentInstance.h"
#include "platform/server/CTemplate.h"
#include "reportwriting/server/IPropertySets.h"

namespace rw {
namespace {

// The record table of a real strip of a loaded document.
class FieldsDataInStrip : public test::Bands {
protected:
    FieldsDataInStrip() {
        auto node = banded.content.Section(server::kSectionDetail);
        // This call only makes a preceding sibling, so that the node kept from the next one
        // belongs to strip 2, the one fetched below. The template node must be in the tree before
        // the section is loaded, or the strip would start without its first field.
        node.Subsection();
        templateNode = node.Subsection().Child(server::kNodeTemplate, 0).Node();
        section = AddSection(RWSectionType::Detail, body->ID(), node.Node());
        strip = Strip(*section, 2);
        data = strip->Fields()->Data();
    }
    std::shared_ptr<server::CDefinitionNode> templateNode;
    std::shared_ptr<CRWSection> section;
    std::shared_ptr<CRWSubsection> strip;
    std::shared_ptr<CRWFieldsData> data;
};

TEST_F(FieldsDataInStrip, FindsItsStripAndTheFieldsNodeInTheStripsTree) {
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Subsection(), strip);
    EXPECT_EQ(data->ContainerID(), strip->Fields()->ID());

    // The strip's template node loaded as its first field.
    EXPECT_EQ(strip->FieldCollection()->Count(), 1);
    int32_t row = -1;
    data->AddNew(RWFieldType::GridGraph, row, errorInfo, 0, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(strip->FieldCollection()->Count(), 2);
    // Any key of the strip's tree is found there; the strip's own node stands in for a template.
    data->SetCOMKey(row, strip->COMKey());
    const auto node = data->GetTemplateNode(row);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->NodeKey(), strip->COMKey());
    data->SetCOMKey(row, "no such node");
    EXPECT_FALSE(data->GetTemplateNode(row));
}

TEST_F(FieldsDataInStrip, TheTemplateIsTheNodesOwnOrTheLinkedOne) {
    int32_t row = -1;
    data->AddNew(RWFieldType::GridGraph, row, errorInfo, 0, status);
    EXPECT_FALSE(data->Template(row));  // no node key yet
    const auto own = std::make_shared<server::CTemplate>(std::weak_ptr<server::CServer>(), "T1");
    const auto linked = std::make_shared<server::CTemplate>(std::weak_ptr<server::CServer>(), "T2");
    // Both templates sit on the same node, so the row's linked flag decides which comes back: T1
    // while it is clear, T2 once it is set and the document has an instance.
    templateNode->SetTemplate(own);
    templateNode->SetLinkedTemplate(linked);
    data->SetCOMKey(row, templateNode->NodeKey());
    EXPECT_EQ(data->Template(row), own);
    data->SetLinked(row, true);
    document->SetVKBDocumentInstance(nullptr);
    EXPECT_FALSE(data->Template(row));  // reported: no instance to link in
    document->SetVKBDocumentInstance(std::make_shared<server::CDocumentInstance>(banded.definition));
    EXPECT_EQ(data->Template(row), linked);
    // A node that is no template node has no template.
    data->SetCOMKey(row, strip->COMKey());
    EXPECT_FALSE(data->Template(row));
}

TEST_F(FieldsDataInStrip, TheSelectedAutostyleIsFoundOrNothingAtAll) {
    const auto blue = builder.AddObject(server::kTypeAutostyle, "Blue grid");
    const auto chosen = builder.AddObject(2, "Template");
    int32_t row = -1;
    data->AddNew(RWFieldType::GridGraph, row, errorInfo, 0, status);
    data->SetCOMKey(row, templateNode->NodeKey());
    EXPECT_FALSE(data->SelectedAutostyleID(row));  // no template
    templateNode->SetTemplate(chosen);
    EXPECT_FALSE(data->SelectedAutostyleID(row));  // nothing selected
    // The selection is an object ID stored in the template's property sets. An ID that matches no
    // object gives null; a matching one gives the object itself.
    auto selected = chosen->PropertySets()->Item("Template Formatting")->Item("SelectedAutostyleID");
    selected->SetValue(Variant(std::string("no such object")));
    EXPECT_FALSE(data->SelectedAutostyleID(row));
    selected->SetValue(Variant(blue->ID()));
    EXPECT_EQ(data->SelectedAutostyleID(row), blue);
    // The valid selection belongs to the node's own template, which is not consulted once the flag
    // is set.
    data->SetLinked(row, true);  // linked to nothing
    EXPECT_FALSE(data->SelectedAutostyleID(row));
}

TEST_F(FieldsDataInStrip, TheStripAnswersAsAContainer) {
    IRWFieldContainer& container = *strip;
    EXPECT_EQ(container.Subsection(), strip);
    EXPECT_EQ(container.Left(), 0.0);
    EXPECT_EQ(container.Top(), 0.0);
    EXPECT_EQ(container.FieldCollection(), strip->Fields());
    EXPECT_EQ(container.FieldCollection()->FieldsType(), 0);
}

}  // namespace
}  // namespace rw
