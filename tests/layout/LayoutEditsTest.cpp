#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CRWDatasets.h"
#include "editing/CRWDocumentSelection.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutEditsFixture.h"
#include "properties/modRWPropSets.h"
#include "tracking/RWCommandType.h"
#include "tracking/RWDocumentEvent.h"

namespace rw {
namespace {

using namespace server;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::LayoutEdits;

// The layout behind the host face an edit handed out.
std::shared_ptr<CRWLayout> ModelOf(const UnknownPtr& handed) {
    const auto face = QueryInterface<CRWLayoutFace>(handed);
    return face ? face->Represented() : nullptr;
}

constexpr int32_t kAddDatasets = static_cast<int32_t>(RWDocumentEvent::AddDatasets);
constexpr int32_t kAddLayouts = static_cast<int32_t>(RWDocumentEvent::AddLayouts);
constexpr int32_t kMoveLayout = static_cast<int32_t>(RWDocumentEvent::MoveLayout);
constexpr int32_t kRemoveLayouts = static_cast<int32_t>(RWDocumentEvent::RemoveLayouts);
constexpr int32_t kSelectLayout = static_cast<int32_t>(RWDocumentEvent::SelectLayout);

std::vector<std::string> StripIDs(const std::shared_ptr<CRWSection>& section) {
    std::vector<std::string> ids;
    const auto strips = section->Subsections()->GetIterator();
    while (strips->MoveNext()) ids.push_back(QueryInterface<CRWSubsection>(strips->Current())->ID());
    return ids;
}

// Every strip the layout lists is still registered: no list keeps strips that were read again.
bool ListsOnlyLiveStrips(CRWDocument& document, CRWLayout& layout) {
    const auto strips = layout.Subsections();
    for (int32_t index = 1; index <= strips->Count(); ++index) {
        const auto strip = strips->ItemByIndex(index);
        if (!strip || !document.Storage()->GetObject(strip->ID())) return false;
    }
    return true;
}

TEST_F(LayoutEdits, AddBindsTheLoadedLayoutToItsOwnNodeOnceAndSendsNothingElse) {
    auto banded = LoadOne();
    const auto first = LayoutAt(1);
    document->PageFooter()->SetVisible(false);
    Forget();

    const auto added = ModelOf(Face().Add());
    ASSERT_TRUE(added);
    EXPECT_THAT(calls->added, ElementsAre(0));
    EXPECT_EQ(IDs(), (std::vector<std::string>{first->ID(), added->ID()}));
    EXPECT_EQ(ModelNodes(), ServerNodes());
    // Layout 1 is bound to the node the server made of its bands, its page sections to that
    // node's, which carry the document's flags.
    const auto own = definition->Root(kTreeContent)->Children().At(0);
    EXPECT_EQ(banded.reportHeader.Node()->OwnParent()->OwnParent(), own);
    const auto footer = definition->Node(first->PageFooter()->COMKey());
    EXPECT_EQ(footer->OwnParent(), own);
    Variant visible;
    RWGetPropertyValue(RWGetPropertySet(footer->Format(), "FormattingAppearance"), "Visible", visible);
    EXPECT_FALSE(visible.ToBool());
    EXPECT_EQ(definition->Node(first->PageHeader()->COMKey())->OwnParent(), own);
    EXPECT_TRUE(ListsOnlyLiveStrips(*document, *first));
    EXPECT_TRUE(ListsOnlyLiveStrips(*document, *added));
    EXPECT_GT(added->Subsections()->Count(), 0);
    EXPECT_TRUE(document->IsDirty());
    // Adding notifies, logs and selects nothing.
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_THAT(services->manager->pushed, IsEmpty());
    EXPECT_EQ(document->Selection()->CurrentLayout(), first);

    // A second add leaves layout 1 and its strips alone.
    const auto key = first->COMKey();
    const auto strips = StripIDs(first->PageFooter());
    Face().Add();
    EXPECT_EQ(first->COMKey(), key);
    EXPECT_EQ(StripIDs(first->PageFooter()), strips);
    EXPECT_EQ(ModelNodes(), ServerNodes());

    // What was added is saved and read back in its order.
    EXPECT_EQ(SavedAndReloadedNodes(), ModelNodes());
}

TEST_F(LayoutEdits, InsertCountsTheNewLayoutInThePositionItSends) {
    const auto ids = LoadThree();
    const auto inserted = ModelOf(Face().Insert(ids[0]));
    ASSERT_TRUE(inserted);
    EXPECT_THAT(calls->added, ElementsAre(2));
    EXPECT_EQ(IDs(), (std::vector<std::string>{inserted->ID(), ids[0], ids[1], ids[2]}));
    EXPECT_EQ(ModelNodes(), ServerNodes());
    Face().Insert(ids[2]);
    EXPECT_THAT(calls->added, ElementsAre(2, 5));  // C was fourth once the new one stood before it
    EXPECT_EQ(ModelNodes(), ServerNodes());
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(LayoutEdits, AFailedAddOrInsertLeavesNothingInTheModelOrOnTheServer) {
    LoadOne(true);
    Face().Add();
    const auto ids = IDs();
    const std::string before = DocumentXml(*document);
    const auto nodes = ServerNodes();
    Forget();
    const auto objects = document->Storage()->GetChildCount(document->Layouts()->ID());

    calls->refuseAdd = true;  // the server refuses
    EXPECT_THROW(Face().Add(), ComError);
    calls->refuseAdd = false;
    services->registry->lockRaises = true;  // the new layout cannot be reset: its node goes again
    EXPECT_THROW(Face().Insert(ids[0]), ComError);
    services->registry->lockRaises = false;
    EXPECT_THROW(Face().Insert("R9999"), ComError);  // unknown: nothing sent
    EXPECT_THROW(Face().Insert(""), ComError);

    EXPECT_EQ(calls->added.size(), 2u);
    EXPECT_EQ(calls->removed, 1);
    EXPECT_EQ(IDs(), ids);
    EXPECT_EQ(document->Storage()->GetChildCount(document->Layouts()->ID()), objects);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(ServerNodes(), nodes);
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(LayoutEdits, MovesSendTheFinalPositionAndKeepTheServerInTheModelsOrder) {
    const struct {
        const char* what;
        void (*move)(IZEPRWLayouts&, const std::vector<std::string>&);
        std::vector<int> order;  // of A, B, C afterwards
        std::vector<int32_t> sent;
    } cases[] = {
        {"A after C", [](IZEPRWLayouts& f, const auto& l) { f.MoveAfter(l[0], l[2]); }, {1, 2, 0}, {3}},
        {"A right", [](IZEPRWLayouts& f, const auto& l) { f.MoveRight(l[0]); }, {1, 0, 2}, {2}},
        {"A after B", [](IZEPRWLayouts& f, const auto& l) { f.MoveAfter(l[0], l[1]); }, {1, 0, 2}, {2}},
        {"C before A", [](IZEPRWLayouts& f, const auto& l) { f.MoveBefore(l[2], l[0]); }, {2, 0, 1}, {1}},
        {"C left", [](IZEPRWLayouts& f, const auto& l) { f.MoveLeft(l[2]); }, {0, 2, 1}, {2}},
        {"A left", [](IZEPRWLayouts& f, const auto& l) { f.MoveLeft(l[0]); }, {0, 1, 2}, {}},
        {"C right", [](IZEPRWLayouts& f, const auto& l) { f.MoveRight(l[2]); }, {0, 1, 2}, {}},
        {"B after B", [](IZEPRWLayouts& f, const auto& l) { f.MoveAfter(l[1], l[1]); }, {0, 1, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto layouts = LoadThree();
        c.move(Face(), layouts);
        std::vector<std::string> expected;
        for (int at : c.order) expected.push_back(layouts[at]);
        EXPECT_EQ(IDs(), expected);
        EXPECT_EQ(calls->moved, c.sent);
        EXPECT_EQ(ModelNodes(), ServerNodes());
        EXPECT_EQ(HeardIds(), c.sent.empty() ? std::vector<int32_t>{} : std::vector<int32_t>{kMoveLayout});
        EXPECT_THAT(services->manager->pushed, IsEmpty());
        EXPECT_EQ(SavedAndReloadedNodes(), ModelNodes());
        Fresh();  // for the next case
    }
}

TEST_F(LayoutEdits, ARefusedOrUnknownMoveLeavesTheOrderAndTellsNobody) {
    const auto ids = LoadThree();
    calls->refuseMove = true;
    EXPECT_THROW(Face().MoveAfter(ids[0], ids[2]), ComError);
    EXPECT_THROW(Face().MoveLeft(ids[2]), ComError);
    EXPECT_EQ(calls->moved.size(), 2u);
    calls->refuseMove = false;
    EXPECT_THROW(Face().MoveBefore(ids[0], "R9999"), ComError);
    EXPECT_THROW(Face().MoveAfter("R9999", ids[0]), ComError);
    EXPECT_THROW(Face().MoveRight(""), ComError);
    EXPECT_EQ(calls->moved.size(), 2u);
    EXPECT_EQ(IDs(), ids);
    EXPECT_EQ(ModelNodes(), ServerNodes());
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(LayoutEdits, RemovalMakesTheLayoutInItsPlaceCurrentInOneGroup) {
    const auto ids = LoadThree();
    auto& selection = *document->Selection();
    selection.SetCurrentLayout(LayoutAt(3));
    Forget();

    // The last one, current: the new last becomes current, inside the group.
    Face().Remove(ids[2]);
    EXPECT_EQ(selection.CurrentLayout()->ID(), ids[1]);
    EXPECT_THAT(services->manager->captions, ElementsAre("Remove layout"));
    ASSERT_EQ(services->manager->pushed.size(), 1u);
    EXPECT_EQ(LastLogged()->CommandType(), static_cast<int32_t>(RWCommandType::SelectLayout));
    EXPECT_EQ(HeardIds(), (std::vector<int32_t>{kSelectLayout, kRemoveLayouts}));
    EXPECT_EQ(IDs(), (std::vector<std::string>{ids[0], ids[1]}));
    EXPECT_EQ(ModelNodes(), ServerNodes());
    EXPECT_FALSE(document->Storage()->GetObject(ids[2]));

    // The first one, while the second is current: nothing is recorded.
    Forget();
    Face().Remove(ids[0]);
    EXPECT_EQ(selection.CurrentLayout()->ID(), ids[1]);
    EXPECT_THAT(services->manager->pushed, IsEmpty());
    EXPECT_EQ(HeardIds(), (std::vector<int32_t>{kRemoveLayouts}));
    EXPECT_EQ(ModelNodes(), ServerNodes());
}

TEST_F(LayoutEdits, RemovingTheOnlyLayoutLeavesNoneCurrent) {
    LoadOne(true);
    const auto only = LayoutAt(1)->ID();
    Face().Remove(only);
    EXPECT_EQ(document->Layouts()->Count(), 0);
    EXPECT_FALSE(document->Selection()->CurrentLayout());
    EXPECT_THROW(document->Selection()->Mode(), RWError);  // a member that needs one fails cleanly
    EXPECT_THAT(ServerNodes(), IsEmpty());
}

TEST_F(LayoutEdits, ARefusedOrUnknownRemovalChangesNothing) {
    LoadOne();  // its one layout is the content root, which the server cannot take out
    const std::string before = DocumentXml(*document);
    Forget();
    EXPECT_THROW(Face().Remove(LayoutAt(1)->ID()), ComError);
    EXPECT_THROW(Face().Remove("R9999"), ComError);
    EXPECT_EQ(calls->removed, 1);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_TRUE(document->Selection()->CurrentLayout());
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_THAT(services->manager->captions, IsEmpty());
}

// ---- Import ----

class LayoutImport : public LayoutEdits {
protected:
    // A source document of two layouts whose datasets are `reports`.
    std::shared_ptr<IServerObject> Source(const std::vector<std::shared_ptr<CReport>>& reports) {
        auto source = builder.AddBandedDefinition("Source");
        SplitIntoTwoLayouts(*source.definition);
        for (const auto& report : reports) source.definition->OwnDatasets()->Add(report, false);
        return QueryInterface<IServerObject>(source.definition);
    }
    // Loads one layout whose document has the dataset `sales`.
    void LoadWithSales() {
        auto banded = builder.AddBandedDefinition("Target");
        banded.definition->OwnDatasets()->Add(sales, true);
        ASSERT_TRUE(Load(banded.definition));
        definition = banded.definition;
        Forget();
    }
    std::vector<std::string> UniqueNodes() {
        auto keys = ModelNodes();
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    }
};

TEST_F(LayoutImport, AppendsTheLayoutsAndTheDatasetsTheDocumentLacks) {
    LoadWithSales();
    const auto first = LayoutAt(1);
    Pick(Source({sales, stock}));
    document->UndoStack()->LogCmdSelectLayout("L1", "L2");

    const auto last = ModelOf(Face().Import("", nullptr));
    ASSERT_TRUE(last);
    EXPECT_THAT(offered.subtypes, ElementsAre(14081));
    EXPECT_EQ(offered.longOption, 0);
    EXPECT_TRUE(offered.booleanOption);
    EXPECT_EQ(offered.caption, "Select a Document");
    EXPECT_THAT(calls->imported, ElementsAre(0));
    ASSERT_EQ(document->Layouts()->Count(), 3);
    EXPECT_EQ(LayoutAt(1), first);
    EXPECT_EQ(LayoutAt(3), last);
    EXPECT_EQ(ModelNodes(), ServerNodes());
    EXPECT_TRUE(ListsOnlyLiveStrips(*document, *first));
    // One notification for the datasets, one for the layouts; the added dataset cleared the log.
    EXPECT_EQ(HeardIds(), (std::vector<int32_t>{kAddDatasets, kAddLayouts}));
    EXPECT_EQ(ObjectsHeard(kAddDatasets)->Count(), 1);
    const auto layouts = ObjectsHeard(kAddLayouts);
    ASSERT_EQ(layouts->Count(), 2);
    EXPECT_EQ(layouts->Item(1), UnknownPtr(LayoutAt(2)));
    EXPECT_EQ(layouts->Item(2), UnknownPtr(last));
    EXPECT_TRUE(document->Datasets()->Exists(stock->ID()));
    EXPECT_EQ(document->UndoStack()->UndoCount(), 0);
    EXPECT_EQ(document->Selection()->CurrentLayout(), first);

    EXPECT_EQ(SavedAndReloadedNodes(), ModelNodes());
}

TEST_F(LayoutImport, BeforeTheFirstLayoutTheImportedComeFirstInTheirOrder) {
    LoadWithSales();
    const auto first = LayoutAt(1)->ID();
    Pick(Source({sales}));
    document->UndoStack()->LogCmdSelectLayout("L1", "L2");

    Face().Import(first, nullptr);
    EXPECT_THAT(calls->imported, ElementsAre(1));
    ASSERT_EQ(document->Layouts()->Count(), 3);
    EXPECT_EQ(LayoutAt(3)->ID(), first);
    EXPECT_EQ(ModelNodes(), ServerNodes());
    // Datasets the document holds already add nothing, tell nothing and keep the log.
    EXPECT_EQ(HeardIds(), (std::vector<int32_t>{kAddLayouts}));
    EXPECT_EQ(document->UndoStack()->UndoCount(), 1);
}

TEST_F(LayoutImport, IntoADocumentOfTwoLayoutsTakesOnlyTheNewNodes) {
    LoadWithSales();
    Face().Add();
    const auto ids = IDs();
    Pick(Source({sales}));
    Face().Import(ids[1], nullptr);
    EXPECT_THAT(calls->imported, ElementsAre(2));
    ASSERT_EQ(document->Layouts()->Count(), 4);
    EXPECT_EQ(LayoutAt(1)->ID(), ids[0]);
    EXPECT_EQ(LayoutAt(4)->ID(), ids[1]);
    EXPECT_EQ(UniqueNodes().size(), 4u);
    EXPECT_EQ(ModelNodes(), ServerNodes());
}

TEST_F(LayoutImport, ACancelledFailedOrRefusedImportChangesNothing) {
    LoadWithSales();
    const std::string before = DocumentXml(*document);
    const auto first = LayoutAt(1)->ID();

    Pick(Source({stock}), 2);  // cancelled: nothing, and nothing raised
    EXPECT_FALSE(Face().Import("", nullptr));
    Pick(picked, 3);
    try {
        Face().Import("", nullptr);
        ADD_FAILURE() << "a failing picker raises";
    } catch (const ComError& error) {
        EXPECT_EQ(error.Description(), "no browsing");
    }
    EXPECT_EQ(pickerRuns, 2);
    Pick(picked, 1);
    EXPECT_THROW(Face().Import("R9999", nullptr), ComError);  // before anything is shown
    EXPECT_EQ(pickerRuns, 2);
    calls->refuseImport = true;
    EXPECT_THROW(Face().Import(first, nullptr), ComError);

    EXPECT_EQ(calls->imported.size(), 1u);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(document->Datasets()->Count(), 1);
    EXPECT_THAT(Heard(), IsEmpty());
}

}  // namespace
}  // namespace rw
