#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/CRWDatasets.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutEditsFixture.h"
#include "formatting/CRWLayoutProperties.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerStore.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "reportwriting/IZEPRWSelection.h"
#include "support/AnnouncedObjects.h"
#include "support/ServerAgreement.h"
#include "support/StoreText.h"
#include "tracking/CRWDocumentManipulator.h"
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
constexpr int32_t kDelete = 40;  // the layout's edit command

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
    EXPECT_EQ(calls->removed, 0);  // the call's batch took the node back: no removal was sent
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

// A layout keeps the name it showed wherever it stands when the document is saved and read again.
TEST_F(LayoutEdits, MovedAndRenamedLayoutsReloadWithTheNamesTheyShowed) {
    const auto names = [](CRWDocument& of) {
        std::vector<std::string> shown;
        for (int32_t index = 1; index <= of.Layouts()->Count(); ++index)
            shown.push_back(of.Layouts()->ItemByIndex(index)->Properties()->Name());
        return shown;
    };
    const struct {
        const char* what;
        std::function<void(IZEPRWLayouts&, const std::vector<std::string>&)> edit;
        std::vector<std::string> shown;
    } cases[] = {
        {"the added one moved first", [](IZEPRWLayouts& f, const auto& l) { f.MoveBefore(l[1], l[0]); },
         {"Layout2", "Layout1"}},
        {"the first renamed", [&](IZEPRWLayouts&, const auto&) { LayoutAt(1)->Properties()->SetName("Summary"); },
         {"Summary", "Layout2"}},
        {"the first renamed and moved last",
         [&](IZEPRWLayouts& f, const auto& l) {
             LayoutAt(1)->Properties()->SetName("Summary");
             f.MoveRight(l[0]);
         },
         {"Layout2", "Summary"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadOne();
        Face().Add();
        c.edit(Face(), IDs());
        EXPECT_EQ(names(*document), c.shown);
        document->Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        const auto again = Reloaded(definition);
        ASSERT_TRUE(again);
        EXPECT_EQ(names(*again), c.shown);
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

// A document loaded from the server always has a layout, so the model keeps its last one too:
// its removal is refused before anything is sent, whether the layout is the content root of a
// document never split (which the server cannot remove) or a layout node, and a reload counts
// the layouts the model counts.
TEST_F(LayoutEdits, TheLastLayoutStaysAndAReloadCountsTheSame) {
    const std::pair<const char*, std::function<void()>> starts[] = {
        {"a document read as one layout", [&] { LoadOne(); }},
        {"a document kept as one layout node", [&] { LoadOne(true); }},
        {"two layouts, the first removed",
         [&] {
             LoadOne();
             Face().Add();
             Face().Remove(LayoutAt(1)->ID());
         }},
        {"two layouts, the second removed",
         [&] {
             LoadOne();
             Face().Add();
             Face().Remove(LayoutAt(2)->ID());
         }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        Fresh();
        start();
        ASSERT_EQ(document->Layouts()->Count(), 1);
        const auto last = LayoutAt(1);
        const std::string before = DocumentXml(*document);
        Forget();
        try {
            Face().Remove(last->ID());
            ADD_FAILURE() << "the last layout was removed";
        } catch (const ComError& error) {
            EXPECT_EQ(error.Number(), 5);
            EXPECT_EQ(error.Description(), "The last layout of a document cannot be removed");
        }
        EXPECT_EQ(calls->Sent(), 0);
        EXPECT_EQ(DocumentXml(*document), before);
        EXPECT_EQ(document->Selection()->CurrentLayout(), last);
        EXPECT_THAT(Heard(), IsEmpty());
        EXPECT_THAT(services->manager->captions, IsEmpty());
        EXPECT_EQ(test::Disagreement(*document, session, definition), "");
        EXPECT_EQ(SavedAndReloadedNodes(), ModelNodes());
    }
}

TEST_F(LayoutEdits, ARefusedOrUnknownRemovalChangesNothing) {
    const auto ids = LoadThree();
    const std::string before = DocumentXml(*document);
    calls->refuseRemove = true;
    EXPECT_THROW(Face().Remove(ids[0]), ComError);
    EXPECT_THROW(Face().Remove("R9999"), ComError);
    EXPECT_EQ(calls->removed, 1);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(document->Selection()->CurrentLayout(), LayoutAt(1));
    EXPECT_EQ(ModelNodes(), ServerNodes());
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_THAT(services->manager->captions, IsEmpty());
}

// What a host reads of the selection in its handler: the current layout, the mode, the selected
// fields and whether a strip is selected; the error's number when a read raises.
std::string HostReading(IZEPRWSelection& selection) {
    try {
        std::string read = selection.CurrentLayout()->ID() + " mode " + std::to_string(selection.Mode());
        if (const auto fields = selection.SelectedFields()) {
            for (int32_t position = 1; position <= fields->Count(); ++position)
                read += " " + QueryInterface<IZEPRWField>(fields->Item(Variant(position)))->ID();
        }
        if (selection.SelectedSubsection()) read += " strip";
        return read;
    } catch (const ComError& error) {
        return "error " + std::to_string(error.Number());
    }
}

// A selection may hold fields, or a strip, of another layout. Removing that layout takes them out
// of it, told as any change of the selection is, once the layout at its place is current: a host
// reads the selection left in every handler of the removal; what remains can be deleted, and
// model and server agree.
TEST_F(LayoutEdits, RemovingALayoutTakesWhatItHeldOutOfEverySelection) {
    const auto addText = [&](CRWLayout& layout, double left) {
        const auto strip = layout.Body()->Detail()->Subsections()->ItemByIndex(1);
        int32_t row = -1;
        EXPECT_EQ(strip->Fields()->AddText("text", left, 0.25, 1, 0.5, row, errorInfo), RWStatus::Done);
        return strip->Fields()->Data()->ID(row);
    };
    struct Case {
        const char* name;
        // The first layout's fields a1, a2 and the second's b1, b2 by index 0-3; -1 its strip.
        std::vector<int> selected;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"fields of both layouts", {0, 2, 1, 3}, {0, 1}},
        {"fields of the removed layout only", {2, 3}, {}},
        {"fields of the first layout only", {1, 0}, {1, 0}},
        {"a strip of the removed layout", {-1}, {}},
    };
    for (const bool removedIsCurrent : {false, true}) {
        for (const Case& edit : cases) {
            SCOPED_TRACE(std::string(edit.name) + (removedIsCurrent ? ", the removed layout current" : ""));
            Fresh();
            LoadOne();
            const auto first = LayoutAt(1);
            const auto second = ModelOf(Face().Add());
            ASSERT_TRUE(second);
            const std::vector<std::string> fields = {addText(*first, 0.5), addText(*first, 2),
                                                     addText(*second, 0.5), addText(*second, 2)};
            const auto selection = first->Selection();
            std::shared_ptr<CRWFieldsCollection> chosen;
            document->GetFieldsCollection(chosen, errorInfo, status);
            for (const int index : edit.selected) {
                if (index >= 0) chosen->Add(fields[static_cast<std::size_t>(index)], errorInfo, status);
            }
            if (chosen->Count() > 0) selection->SelectFields(chosen, errorInfo, status);
            else selection->SelectSubsection(second->Body()->Detail()->Subsections()->ItemByIndex(1), errorInfo, status);
            ASSERT_EQ(status, RWStatus::Done);
            if (removedIsCurrent) document->Selection()->SetCurrentLayout(second);
            const bool changes = edit.kept.size() != edit.selected.size();
            const auto hostSelection = document->Selection()->Face();
            std::vector<std::string> handlersRead;
            recorder->onNotify = [&] { handlersRead.push_back(HostReading(*hostSelection)); };
            Forget();

            Face().Remove(second->ID());
            recorder->onNotify = nullptr;
            std::vector<int32_t> told = {kRemoveLayouts};
            if (changes) told.insert(told.begin(), static_cast<int32_t>(RWDocumentEvent::ChangeSelection));
            if (removedIsCurrent) told.insert(told.begin(), kSelectLayout);
            EXPECT_EQ(HeardIds(), told);
            ASSERT_EQ(document->Selection()->CurrentLayout(), first);
            std::vector<std::string> kept;
            for (const int index : edit.kept) kept.push_back(fields[static_cast<std::size_t>(index)]);
            const RWSelectionMode mode = kept.empty() ? RWSelectionMode::None : RWSelectionMode::Fields;
            // Every handler of the removal reads the selection as the removal leaves it.
            std::string left = first->ID() + " mode " + std::to_string(static_cast<int32_t>(mode));
            for (const auto& id : kept) left += " " + id;
            EXPECT_EQ(handlersRead, std::vector<std::string>(told.size(), left));
            EXPECT_EQ(selection->Mode(), mode);
            EXPECT_FALSE(selection->SelectedSubsection());
            if (kept.empty()) {
                EXPECT_EQ(test::Disagreement(*document, session, definition), "");
                continue;
            }
            std::string container;
            EXPECT_TRUE(hostSelection->SelectedFields()->ContainedInSingleSubsection(container));
            selection->ExecuteEditCmd(kDelete, Variant(), errorInfo, status);
            EXPECT_EQ(status, RWStatus::Done);
            for (const auto& id : kept) EXPECT_FALSE(document->Storage()->IsRegistered(id)) << id;
            EXPECT_EQ(test::Disagreement(*document, session, definition), "");
        }
    }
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
    // One notification for the datasets, one for the layouts, each object the host's own face; the
    // added dataset cleared the log.
    EXPECT_EQ(HeardIds(), (std::vector<int32_t>{kAddDatasets, kAddLayouts}));
    const std::string added = LayoutAt(2)->ID() + " " + last->ID();
    EXPECT_EQ(test::AnnouncedObjects(*document->Face(), Heard()),
              (std::vector<std::string>{"AddDatasets " + stock->ID(), "AddLayouts " + added}));
    const auto layouts = ObjectsHeard(kAddLayouts);
    ASSERT_EQ(layouts->Count(), 2);
    EXPECT_EQ(layouts->Item(1), UnknownPtr(LayoutAt(2)->Face()));
    EXPECT_EQ(layouts->Item(2), UnknownPtr(last->Face()));
    EXPECT_TRUE(document->Datasets()->Exists(stock->ID()));
    EXPECT_EQ(document->UndoStack()->UndoCount(), 0);
    EXPECT_EQ(document->Selection()->CurrentLayout(), first);

    EXPECT_EQ(SavedAndReloadedNodes(), ModelNodes());
}

// Inside a batch the host opened, the import reads back what it sent: the model gets the layouts
// and the dataset the document lacked, and after the accept the document saves.
TEST_F(LayoutImport, InsideAHostsBatchTheImportedLayoutsReachTheModel) {
    LoadWithSales();
    Pick(Source({sales, stock}));
    auto& manipulator = *document->DocumentManipulator(false);
    std::string batch;
    manipulator.EnableManipulator(batch, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_TRUE(ModelOf(Face().Import("", nullptr)));
    ASSERT_EQ(document->Layouts()->Count(), 3);
    EXPECT_TRUE(document->Datasets()->Exists(stock->ID()));
    EXPECT_EQ(ModelNodes(), ServerNodes());
    manipulator.AcceptPendingManipulations(batch, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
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

// ---- A failed import takes itself back ----

class LayoutImportTakeBack : public LayoutImport {
protected:
    std::string ServerText() { return test::StoreTextWithoutCounters(*builder.Server()); }
    // A source of two layouts, the second with a body that has no detail section.
    std::shared_ptr<IServerObject> BrokenSecondLayout(const std::vector<std::shared_ptr<CReport>>& reports) {
        auto source = builder.AddBandedDefinition("Broken");
        SplitIntoTwoLayouts(*source.definition);
        const auto second = source.definition->Root(kTreeContent)->Children().At(1);
        CNodeBuilder(source.definition, second, builder.Server()->Formats()).Section(kSectionBody);
        for (const auto& report : reports) source.definition->OwnDatasets()->Add(report, false);
        return QueryInterface<IServerObject>(source.definition);
    }
    // A source of one layout whose body holds two detail headers and no detail section.
    std::shared_ptr<IServerObject> TwoDetailHeaders() {
        const auto source = builder.AddDefinition("Doubled");
        auto content = builder.Tree(source, kTreeContent);
        content.Section(kSectionReportHeader).Subsection();
        auto body = content.Section(kSectionBody);
        body.Section(kSectionDetailHeader).Subsection();
        body.Section(kSectionDetailHeader).Subsection().Field(kControlText, "Hello");
        content.Section(kSectionReportFooter).Subsection();
        return QueryInterface<IServerObject>(source);
    }
    // A source of one layout with a level of two group headers, around a body of two detail
    // footers beside its detail.
    std::shared_ptr<IServerObject> TwoSectionsOfAKind() {
        const auto source = builder.AddDefinition("Twice");
        auto content = builder.Tree(source, kTreeContent);
        auto level = content.Section(kSectionGroupBy);
        level.Section(kSectionGroupHeader).Subsection();
        level.Section(kSectionGroupHeader).Subsection();
        auto body = level.Section(kSectionBody);
        for (const int32_t kind : {kSectionDetailHeader, kSectionDetail, kSectionDetailFooter, kSectionDetailFooter})
            body.Section(kind).Subsection();
        level.Section(kSectionGroupFooter).Subsection();
        return QueryInterface<IServerObject>(source);
    }
    // A source of one layout with a level that holds an inner level beside its body; without
    // `detail` the body has no detail section, which fails the import.
    std::shared_ptr<IServerObject> LevelBesideBody(bool detail) {
        const auto source = builder.AddDefinition(detail ? "Beside" : "Beside, broken");
        auto content = builder.Tree(source, kTreeContent);
        content.Section(kSectionReportHeader).Subsection();
        auto level = content.GroupBy({region});
        level.GroupBy({});
        auto body = level.Section(kSectionBody);
        body.Section(kSectionDetailHeader).Subsection();
        if (detail) body.Section(kSectionDetail).Subsection().Field(kControlText, "Hello");
        content.Section(kSectionReportFooter).Subsection();
        return QueryInterface<IServerObject>(source);
    }
    // A source of one layout whose only dataset's report the server has deleted.
    std::shared_ptr<IServerObject> DeletedDataset() {
        auto gone = builder.AddReport("Gone");
        auto source = builder.AddBandedDefinition("Orphaned");
        source.definition->OwnDatasets()->Add(gone, true);
        builder.Server()->Objects()->Delete(gone->ID());
        return QueryInterface<IServerObject>(source.definition);
    }
};

TEST_F(LayoutImportTakeBack, AFailureLeavesModelServerAndUndoLogAsTheyWere) {
    struct Case {
        const char* name;
        bool withSales;    // the document has a dataset before
        int layouts;       // layouts before the import
        bool beforeFirst;  // imported before layout 1, else appended
        std::function<std::shared_ptr<IServerObject>()> source;
    };
    const Case cases[] = {
        {"broken layout, new dataset", true, 1, false, [&] { return BrokenSecondLayout({stock}); }},
        {"broken layout, first dataset", false, 1, false, [&] { return BrokenSecondLayout({stock}); }},
        {"broken layout, first dataset into two layouts", false, 2, false, [&] { return BrokenSecondLayout({stock}); }},
        {"broken layout, before the first", true, 1, true, [&] { return BrokenSecondLayout({}); }},
        {"broken layout into two layouts", true, 2, true, [&] { return BrokenSecondLayout({stock}); }},
        {"two detail headers", true, 1, false, [&] { return TwoDetailHeaders(); }},
        {"two detail headers into two layouts", false, 2, true, [&] { return TwoDetailHeaders(); }},
        {"deleted dataset report", true, 1, false, [&] { return DeletedDataset(); }},
        {"deleted dataset report into two layouts", false, 2, false, [&] { return DeletedDataset(); }},
        {"a level beside a broken body", true, 1, false, [&] { return LevelBesideBody(false); }},
    };
    // The first dataset made every layout's default before the failure: the library's own replay
    // takes that back.
    ScopedUndoReplay libraryReplay{nullptr};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto banded = builder.AddBandedDefinition("Target");
        if (c.withSales) banded.definition->OwnDatasets()->Add(sales, true);
        ASSERT_TRUE(Load(banded.definition));
        definition = banded.definition;
        if (c.layouts == 2) Face().Add();
        document->UndoStack()->LogCmdSelectLayout("L1", "L2");
        Forget();
        Pick(c.source());
        const std::string xml = DocumentXml(*document);
        const std::string server = ServerText();
        const bool dirty = document->IsDirty();
        std::vector<std::string> defaults;
        for (int32_t at = 1; at <= c.layouts; ++at) defaults.push_back(LayoutAt(at)->DefaultDatasetID());

        EXPECT_THROW(Face().Import(c.beforeFirst ? LayoutAt(1)->ID() : "", nullptr), ComError);
        EXPECT_EQ(calls->imported.size(), 1u);
        for (int32_t at = 1; at <= c.layouts; ++at) EXPECT_EQ(LayoutAt(at)->DefaultDatasetID(), defaults[at - 1]);
        EXPECT_EQ(DocumentXml(*document), xml);
        EXPECT_EQ(ServerText(), server);
        EXPECT_EQ(document->UndoStack()->UndoCount(), 1);
        EXPECT_THAT(Heard(), IsEmpty());
        EXPECT_EQ(document->IsDirty(), dirty);
        // The document saves, and a good import goes in afterwards.
        document->Save(errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        Pick(Source({sales}));
        EXPECT_TRUE(Face().Import("", nullptr));
        EXPECT_EQ(ModelNodes(), ServerNodes());
        EXPECT_EQ(SavedAndReloadedNodes(), ModelNodes());
    }
}

TEST_F(LayoutImportTakeBack, APickThatIsNoDocumentOrHasNoLayoutsSendsNothing) {
    LoadWithSales();
    const std::shared_ptr<IServerObject> picks[] = {sales, QueryInterface<IServerObject>(builder.AddDefinition("Empty"))};
    const std::string xml = DocumentXml(*document);
    const std::string server = CServerStore::SaveToText(*builder.Server());
    for (const auto& pick : picks) {
        Pick(pick);
        try {
            Face().Import("", nullptr);
            ADD_FAILURE() << "a pick with nothing to import raises";
        } catch (const ComError& error) {
            EXPECT_NE(error.Description().find("nothing was imported"), std::string::npos);
        }
    }
    EXPECT_THAT(calls->imported, IsEmpty());
    EXPECT_EQ(DocumentXml(*document), xml);
    EXPECT_EQ(CServerStore::SaveToText(*builder.Server()), server);
}

// Removing an imported layout takes every band it read with it, the second section of a kind and
// an inner level beside a body too: none is left behind for the layout list to hand out as a
// layout.
TEST_F(LayoutImportTakeBack, AnImportedLayoutWithTwoBandsOfAKindIsRemovedWhole) {
    const std::function<std::shared_ptr<IServerObject>()> sources[] = {[&] { return TwoSectionsOfAKind(); },
                                                                        [&] { return LevelBesideBody(true); }};
    for (const auto& source : sources) {
        Fresh();
        LoadWithSales();
        Pick(source());
        const auto imported = ModelOf(Face().Import("", nullptr));
        ASSERT_TRUE(imported);
        ASSERT_EQ(document->Layouts()->Count(), 2);
        Face().Remove(imported->ID());
        EXPECT_EQ(document->Layouts()->Count(), 1);
        int32_t walked = 0;
        const auto layouts = document->Layouts()->GetIterator();
        while (layouts->MoveNext()) {
            ++walked;
            EXPECT_TRUE(QueryInterface<CRWLayout>(layouts->Current())) << walked;
        }
        EXPECT_EQ(walked, 1);
        EXPECT_NE(DocumentXml(*document), "");
        EXPECT_EQ(ModelNodes(), ServerNodes());
        EXPECT_EQ(SavedAndReloadedNodes(), ModelNodes());
    }
}

// The names a document's layouts show are those a reading of its saved form gives them.
TEST_F(LayoutImportTakeBack, AddedAndImportedLayoutsAreNamedAsAReloadNamesThem) {
    const std::function<void()> edits[] = {[&] { Face().Add(); },
                                           [&] {
                                               Pick(Source({}));
                                               Face().Import("", nullptr);
                                           }};
    for (const auto& edit : edits) {
        Fresh();
        LoadOne();
        EXPECT_EQ(LayoutAt(1)->Properties()->Name(), "Layout1");
        edit();
        std::vector<std::string> names;
        for (int32_t index = 1; index <= document->Layouts()->Count(); ++index)
            names.push_back(LayoutAt(index)->Properties()->Name());
        document->Save(errorInfo, status);
        const auto again = Reloaded(definition);
        ASSERT_TRUE(again);
        std::vector<std::string> reloaded;
        for (int32_t index = 1; index <= again->Layouts()->Count(); ++index)
            reloaded.push_back(LayoutAt(*again, index)->Properties()->Name());
        EXPECT_EQ(names, reloaded);
        EXPECT_EQ(names[1], "Layout2");
    }
}

// A source whose content holds the bands of its one layout beside a layout node of its own: the
// layout imported from it reads its report header twice.
TEST_F(LayoutImportTakeBack, TheListCountsWhatItHoldsAndAgreesWithTheServer) {
    LoadWithSales();
    auto source = builder.AddBandedDefinition("Mixed");
    source.content.Section(kSectionContainer).Section(kSectionReportHeader).Subsection();
    Pick(QueryInterface<IServerObject>(source.definition));
    const auto imported = ModelOf(Face().Import("", nullptr));
    ASSERT_TRUE(imported);
    EXPECT_EQ(ModelNodes(), ServerNodes());
    Face().Add();
    EXPECT_EQ(ModelNodes(), ServerNodes());
    Face().Remove(imported->ID());
    int32_t walked = 0;
    const auto layouts = document->Layouts()->GetIterator();
    while (layouts->MoveNext()) {
        ++walked;
        EXPECT_TRUE(LayoutAt(walked)) << walked;
    }
    EXPECT_EQ(walked, document->Layouts()->Count());
    EXPECT_EQ(ModelNodes(), ServerNodes());
}

}  // namespace
}  // namespace rw
