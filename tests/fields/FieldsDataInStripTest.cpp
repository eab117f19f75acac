#include <gtest/gtest.h>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "layout/BandsFixture.h"

namespace rw {
namespace {

// The record table of a real strip of a loaded document.
class FieldsDataInStrip : public test::Bands {
protected:
    FieldsDataInStrip() {
        section = DetailWith(2);
        strip = Strip(*section, 2);
        data = strip->Fields()->Data();
    }
    std::shared_ptr<CRWSection> section;
    std::shared_ptr<CRWSubsection> strip;
    std::shared_ptr<CRWFieldsData> data;
};

TEST_F(FieldsDataInStrip, FindsItsStripAndTheFieldsNodeInTheStripsTree) {
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Subsection(), strip);
    EXPECT_EQ(data->ContainerID(), strip->Fields()->ID());

    int32_t row = -1;
    data->AddNew(RWFieldType::GridGraph, row, errorInfo, 0, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(strip->FieldCollection()->Count(), 1);
    // Any key of the strip's tree is found there; the strip's own node stands in for a template.
    data->SetCOMKey(row, strip->COMKey());
    const auto node = data->GetTemplateNode(row);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->NodeKey(), strip->COMKey());
    data->SetCOMKey(row, "no such node");
    EXPECT_FALSE(data->GetTemplateNode(row));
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
