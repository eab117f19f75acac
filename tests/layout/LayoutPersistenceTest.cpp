#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSorts.h"
#include "fields/CRWFields.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/LayoutsFixture.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerStore.h"
#include "layout/CRWLayoutSubsections.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IMessageBox.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWDocumentEvent.h"
#include "editing/modRWExecuteCommand.h"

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
    // The layout keeps no copy of the document's strips that could fall behind them.
    EXPECT_FALSE(LayoutAt(1)->PageHeader()->Subsections());
    EXPECT_EQ(LayoutAt(1)->PageHeader()->COMKey(), "");
    FirstStrip(document->PageHeader())->SetHeight(1.5);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto again = Reloaded(definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(FirstStrip(again->PageHeader())->OwnHeight(), 1.5);
}

// A document of one layout whose detail sorts are read from the sales report, with undo and redo
// replayed by the library itself and every question answered Yes.
class LayoutReplays : public Layouts {
protected:
    LayoutReplays() {
        banded.definition->OwnDatasets()->Add(sales, true);
        EXPECT_TRUE(Load(banded.definition)) << (errorInfo ? errorInfo->Description() : "");
    }
    CRWLayout& Layout() { return *LayoutAt(1); }
    // The document's XML, without the IDs of sorts (a sort put back is a new one), and the
    // layout's default dataset.
    std::string State() {
        const auto dataset = Layout().DefaultDataset();
        return std::regex_replace(DocumentXml(*document), std::regex("<eS aID=\"R[0-9]+\""), "<eS") + "|default " +
               (dataset ? dataset->ID() : std::string("none"));
    }

    BandedDefinition banded = builder.AddBandedDefinition("Replays");
    ScopedUndoReplay libraryReplay{nullptr};
    ScopedComponent messageBox{clsid::MessageBox, [] {
                                   return std::make_shared<CMessageBox>(
                                       [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                               }};
};

// "No default dataset" is a value like any other: undo and redo set it and take it away.
TEST_F(LayoutReplays, TheDefaultDatasetGoesToAndFromNoneThroughUndoAndRedo) {
    const auto dataset = Layout().DefaultDataset();
    ASSERT_TRUE(dataset);
    Layout().Body()->Sorts()->Add(region, Variant(), false, 1);
    const std::string withSales = State();
    Layout().SetDefaultDataset(nullptr);
    const std::string withNone = State();
    ASSERT_NE(withNone, withSales);
    EXPECT_NE(withNone.find("<eSs aID=\"R"), std::string::npos);
    EXPECT_EQ(Layout().Body()->Sorts()->Count(), 0);
    UndoLog().Undo(1);
    EXPECT_EQ(State(), withSales) << "undo of the clear";
    UndoLog().Redo(1);
    EXPECT_EQ(State(), withNone) << "redo of the clear";
    Layout().SetDefaultDataset(dataset);
    ASSERT_EQ(Layout().DefaultDataset(), dataset);
    UndoLog().Undo(1);
    EXPECT_EQ(State(), withNone) << "undo of the first default";
    UndoLog().Redo(1);
    EXPECT_EQ(Layout().DefaultDataset(), dataset) << "redo of the first default";
}

// Any strip may be removed, the only detail strip too; the detail sorts have nowhere to be kept
// then, and the document still saves and loads.
TEST_F(LayoutReplays, ADetailWithoutStripsSavesAndLoadsWithoutDetailSorts) {
    Layout().Body()->Sorts()->Add(region, Variant(), false, 1);
    const auto strips = Layout().Body()->Detail()->Subsections();
    strips->Remove(strips->ItemByIndex(1)->ID(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_EQ(strips->Count(), 0);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done) << errorInfo->Description();
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << errorInfo->Description();
    const auto body = LayoutAt(*again, 1)->Body();
    EXPECT_EQ(body->Detail()->Subsections()->Count(), 0);
    EXPECT_EQ(body->Sorts()->Count(), 0);
    // A strip added again keeps the sorts of the next save.
    std::shared_ptr<CRWSubsection> added;
    strips->Add(added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto third = Reloaded(banded.definition);
    ASSERT_TRUE(third);
    EXPECT_EQ(LayoutAt(*third, 1)->Body()->Sorts()->Count(), 1);
}

// A section keeps its expanded state in its strips' formats alone: a group header whose last
// strip goes is no longer expanded, as it reloads, within the removal's one undo step.
TEST_F(Layouts, AGroupHeaderWithoutStripsIsNotExpandedAsItReloads) {
    ScopedUndoReplay libraryReplay{nullptr};
    auto banded = builder.AddBandedDefinition("Emptied", {{region}});
    banded.definition->OwnDatasets()->Add(sales, true);
    ASSERT_TRUE(Load(banded.definition));
    const auto header = LayoutAt(1)->Groups()->GetChild()->GroupHeader();
    ASSERT_TRUE(header->Expanded());
    const std::string before = DocumentXml(*document);
    const int32_t steps = UndoLog().UndoCount();
    recorder->heard.clear();
    header->Subsections()->Remove(FirstStrip(header)->ID(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_FALSE(header->Expanded());
    EXPECT_EQ(UndoLog().UndoCount(), steps + 1);
    std::vector<int32_t> heard;
    for (const auto& event : Heard()) heard.push_back(event.id);
    EXPECT_EQ(heard, (std::vector<int32_t>{static_cast<int32_t>(RWDocumentEvent::ChangeSectionProps),
                                           static_cast<int32_t>(RWDocumentEvent::RemoveSubsections)}));
    const std::string removed = DocumentXml(*document);
    UndoLog().Undo(1);
    EXPECT_EQ(DocumentXml(*document), before);
    UndoLog().Redo(1);
    EXPECT_EQ(DocumentXml(*document), removed);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again);
    EXPECT_FALSE(LayoutAt(*again, 1)->Groups()->GetChild()->GroupHeader()->Expanded());
}

// The page strips a layout shows are the document's, and a field in one is written once, before a
// reload as after it.
TEST_F(Layouts, APageStripFieldIsWrittenAsAReloadWritesIt) {
    auto definition = builder.AddBandedDefinition("Page field").definition;
    ASSERT_TRUE(Load(definition));
    for (const auto& section : {document->PageHeader(), document->PageFooter()}) {
        const auto strip = FirstStrip(section);
        EXPECT_TRUE(LayoutAt(1)->Subsections()->ItemByID(strip->ID()));  // what the layout shows
        int32_t row = -1;
        ASSERT_EQ(strip->Fields()->AddText("PageMark", 1, 0.1, 1, 0.2, row, errorInfo), RWStatus::Done);
    }
    const auto marks = [](const std::string& xml) {
        int count = 0;
        for (auto at = xml.find("PageMark"); at != std::string::npos; at = xml.find("PageMark", at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(marks(DocumentXml(*document)), 2);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto again = Reloaded(definition);
    ASSERT_TRUE(again);
    EXPECT_EQ(marks(DocumentXml(*again)), 2);
}

// A root of the page header or footer tree that records no section type is the document's page
// section all the same: it keeps its visibility through save, store and reload.
TEST_F(Layouts, APageSectionRootWithoutTypeKeepsItsVisibility) {
    for (const char* subtype : {R"( subtype="4")", R"( subtype="5")"}) {
        SCOPED_TRACE(subtype);
        server::CServerBuilder own;
        own.AddBandedDefinition("Untyped");
        std::string text = CServerStore::SaveToText(*own.Server());
        text.erase(text.find(subtype), std::string(subtype).size());
        auto stored = CServerStore::LoadFromText(text);
        for (int round = 0; round < 2; ++round) {
            std::shared_ptr<CDocumentDefinition> untyped;
            for (const auto& object : stored->Objects()->Objects())
                if (auto found = std::dynamic_pointer_cast<CDocumentDefinition>(object)) untyped = found;
            auto loaded = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
            loaded->Load(stored->NewSession(), untyped, false, errorInfo, status);
            ASSERT_EQ(status, RWStatus::Done) << round;
            EXPECT_TRUE(loaded->PageHeader()->Visible()) << round;
            EXPECT_TRUE(loaded->PageFooter()->Visible()) << round;
            loaded->Save(errorInfo, status);
            ASSERT_EQ(status, RWStatus::Done);
            stored = CServerStore::LoadFromText(CServerStore::SaveToText(*stored));
        }
    }
}

// A one-layout document keeps its layout's borders and back colour in the definition's own sets,
// where the document's are kept: the one changed since the load is the one saved (the document's
// when both are). Once the layouts have nodes of their own, each keeps its own.
TEST_F(Layouts, DocumentAndLayoutColoursReloadAsSet) {
    constexpr int32_t kDocument = 255, kLayout = 65280, kWhite = 16777215, kBlack = 0;
    struct Case {
        const char* name;
        bool split;
        bool setDocument, setLayout;
        int32_t document, layout;  // the back colour after the reload; the top border's follows it
    };
    const Case cases[] = {
        {"one layout, the layout's set", false, false, true, kLayout, kLayout},
        {"one layout, the document's set", false, true, false, kDocument, kDocument},
        {"one layout, both set", false, true, true, kDocument, kDocument},
        {"two layouts, both set", true, true, true, kDocument, kLayout},
        {"two layouts, the layout's set", true, false, true, kWhite, kLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto definition = builder.AddBandedDefinition(c.name).definition;
        if (c.split) SplitIntoTwoLayouts(*definition);
        auto loaded = Reloaded(definition);
        ASSERT_TRUE(loaded);
        if (c.setDocument) {
            loaded->Properties()->SetBackColor(kDocument);
            loaded->Properties()->SetBorderTopColor(kDocument);
        }
        if (c.setLayout) {
            LayoutAt(*loaded, 1)->Properties()->SetBackColor(kLayout);
            LayoutAt(*loaded, 1)->Properties()->SetBorderTopColor(kLayout);
        }
        loaded->Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        auto again = Reloaded(definition);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Properties()->BackColor(), c.document);
        EXPECT_EQ(LayoutAt(*again, 1)->Properties()->BackColor(), c.layout);
        EXPECT_EQ(again->Properties()->BorderTopColor(), c.document == kWhite ? kBlack : c.document);
        EXPECT_EQ(LayoutAt(*again, 1)->Properties()->BorderTopColor(), c.layout == kWhite ? kBlack : c.layout);
        if (c.split) {
            EXPECT_EQ(LayoutAt(*again, 2)->Properties()->BackColor(), kWhite);
        }
    }
}

}  // namespace
}  // namespace rw
