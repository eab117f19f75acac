#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "platform/server/CNodeBuilder.h"
#include "properties/modRWPropSets.h"

namespace rw {
namespace {

using namespace server;
using test::Layouts;

std::shared_ptr<CRWSubsection> FirstStrip(const std::shared_ptr<CRWSection>& section) {
    return section->Subsections()->ItemByIndex(1);
}

TEST_F(Layouts, ABandedDocumentLoadsSavesAndLoadsAgainIdentically) {
    auto banded = builder.AddBandedDefinition("Round trip", {{region}, {city}});
    banded.definition->OwnDatasets()->Add(sales, true);
    ASSERT_TRUE(Load(banded.definition));
    const std::string before = DocumentXml(*document);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(DocumentXml(*again), before);
}

TEST_F(Layouts, ASplitContentLoadsOneLayoutPerNodeWithItsOwnBands) {
    auto banded = builder.AddBandedDefinition("Split", {{region}});
    SplitIntoTwoLayouts(*banded.definition);
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    ASSERT_EQ(document->Layouts()->Count(), 2);
    const auto& nodes = banded.definition->Root(kTreeContent)->Children();
    for (int32_t index : {1, 2}) {
        auto layout = LayoutAt(index);
        EXPECT_EQ(layout->COMKey(), nodes.At(index - 1)->NodeKey());
        EXPECT_EQ(banded.definition->Node(layout->ReportHeader()->COMKey())->OwnParent(), nodes.At(index - 1));
        EXPECT_EQ(banded.definition->Node(layout->PageHeader()->COMKey())->OwnParent(), nodes.At(index - 1));
        EXPECT_NE(layout->PageHeader()->COMKey(), document->PageHeader()->COMKey());
    }
    EXPECT_EQ(LayoutAt(1)->Groups()->Count(), 1);
    EXPECT_EQ(LayoutAt(2)->Groups()->Count(), 0);
    EXPECT_EQ(document->PageHeader()->COMKey(), banded.definition->Root(kTreePageHeader)->NodeKey());
    EXPECT_NE(LayoutAt(1)->Properties()->Name(), "");  // a default name where the node has none

    const std::string before = DocumentXml(*document);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Layouts()->Count(), 2);
    EXPECT_EQ(DocumentXml(*again), before);
}

// The shared height is settled once the bands are read, so no strip shows, or saves, a height of 0.
TEST_F(Layouts, AHorizontallyRenderedLevelsStripHeightsSurviveSaveAndReload) {
    auto banded = builder.AddBandedDefinition("Horizontal", {{region}});
    banded.levels[0].Set("FormattingGroup", "IsChildrenHorizontal", Variant(true));
    const auto& formats = builder.Server()->Formats();
    const auto level = banded.levels[0].Node();
    CNodeBuilder header(banded.definition, level->Children().At(0), formats);
    CNodeBuilder(banded.definition, header.Node()->Children().At(0), formats)
        .SetNumbered(propset::SizeId, 2, Variant(1.25));
    CNodeBuilder footer(banded.definition, level->Children().At(2), formats);  // after the body
    CNodeBuilder(banded.definition, footer.Node()->Children().At(0), formats)
        .SetNumbered(propset::SizeId, 2, Variant(0.75));

    for (int round = 0; round < 2; ++round) {
        auto loaded = Reloaded(banded.definition);
        ASSERT_TRUE(loaded);
        auto layout = LayoutAt(*loaded, 1);
        auto chain = layout->Groups()->GetChild();
        EXPECT_EQ(layout->HorizontalHeight(), 1.25) << round;
        EXPECT_EQ(FirstStrip(chain->GroupHeader())->OwnHeight(), 1.25) << round;
        EXPECT_EQ(FirstStrip(chain->GroupFooter())->Height(), 1.25) << round;  // what the format keeps
        loaded->Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
}

TEST_F(Layouts, AnEditOfALayoutsOwnPageHeaderSurvivesSaveAndReload) {
    auto definition = builder.AddBandedDefinition("Own page header").definition;
    SplitIntoTwoLayouts(*definition);
    ASSERT_TRUE(Load(definition));
    FirstStrip(LayoutAt(2)->PageHeader())->SetHeight(2.0);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);

    auto again = Reloaded(definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(FirstStrip(LayoutAt(*again, 2)->PageHeader())->OwnHeight(), 2.0);
    EXPECT_EQ(FirstStrip(LayoutAt(*again, 1)->PageHeader())->OwnHeight(), 0.5);
}

TEST_F(Layouts, TheDocumentsPageHeaderIsSavedByTheDocumentAlone) {
    auto definition = builder.AddBandedDefinition("Shared page header").definition;
    ASSERT_TRUE(Load(definition));
    ASSERT_EQ(LayoutAt(1)->PageHeader()->COMKey(), document->PageHeader()->COMKey());
    FirstStrip(document->PageHeader())->SetHeight(1.5);  // the layout's twin strip keeps 0.5
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto again = Reloaded(definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(FirstStrip(again->PageHeader())->OwnHeight(), 1.5);
}

}  // namespace
}  // namespace rw
