#include <gtest/gtest.h>

#include <algorithm>

#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupFace.h"
#include "layout/CRWGroups.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroupsFace.h"
#include "layout/CRWLayoutSections.h"
#include "layout/LayoutsFixture.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/xml/XMLDOMDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWUserMessages.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IZEPRWGroup.h"
#include "support/RecordingLogger.h"
#include "tracking/CRWCommand.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWCommandRecords.h"
#include "tracking/RWCommandType.h"
#include "tracking/RWDocumentEvent.h"

namespace rw {
namespace {

using namespace server;
using test::Layouts;

// Documents grouped on the server, edited through the chain's members, with the library's own
// undo replay and a scripted message box.
class GroupEdits : public Layouts {
protected:
    GroupEdits() {
        for (const auto& object : {region, city, county, state}) {
            sales->AddWorkingSetObject(object, object->Name());
        }
        stock->AddWorkingSetObject(region, "Region");
    }
    // Loads a definition grouped by one level per entry; with `second` that layout is the second.
    std::shared_ptr<CRWGroups> LoadGrouped(const std::vector<std::shared_ptr<IServerObject>>& levels, bool second = false) {
        std::vector<std::vector<std::shared_ptr<IServerObject>>> units;
        for (const auto& level : levels) units.push_back({level});
        auto banded = builder.AddBandedDefinition("Grouped", units);
        definition = banded.definition;
        definition->OwnDatasets()->Add(sales, true);
        definition->OwnDatasets()->Add(stock, false);
        if (second) {
            // A blank layout goes first, so that the server's first layout is not the edited one.
            SplitIntoLayouts(*definition);
            definition->Attach(*definition->Root(kTreeContent), 0, NewLayout(*definition, *builder.Server()->Formats()));
        }
        // The fixture's document takes the first definition; later ones get documents of their own.
        if (!loaded) {
            loaded = true;
            EXPECT_TRUE(Load(definition));
            return LayoutAt(second ? 2 : 1)->Groups();
        }
        others.push_back(Reloaded(definition));
        return LayoutAt(*others.back(), second ? 2 : 1)->Groups();
    }
    std::string DatasetID(const std::shared_ptr<CReport>& report) { return report->ID(); }
    // The server keys of the levels, outermost first, as the model holds them.
    std::vector<std::string> ModelChain(CRWGroups& groups) {
        std::vector<std::string> keys;
        for (auto level = groups.GetChild(); level; level = level->Child()) keys.push_back(level->COMKey());
        return keys;
    }
    // The group-by nodes around the layout's body node on the server, outermost first.
    std::vector<std::string> ServerChain(CRWGroups& groups) {
        std::vector<std::string> keys;
        auto node = definition->Node(groups.Layout()->Body()->COMKey());
        for (auto parent = node->OwnParent(); parent && parent->SectionType() == kSectionGroupBy;
             parent = parent->OwnParent()) {
            keys.insert(keys.begin(), parent->NodeKey());
        }
        return keys;
    }
    std::vector<std::string> LevelIDs(CRWGroups& groups) {
        std::vector<std::string> ids;
        for (auto level = groups.GetChild(); level; level = level->Child()) ids.push_back(level->ID());
        return ids;
    }
    std::shared_ptr<CRWCommand> LastLogged() { return services->manager->pushed.back(); }
    std::shared_ptr<CRWGroup> Root(CRWGroups& groups, const std::shared_ptr<IServerObject>& object) {
        std::shared_ptr<CRWGroup> added;
        groups.AddGroupAsRoot(DatasetID(sales), object, added, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return added;
    }
    std::shared_ptr<CRWGroup> Relative(CRWGroups& groups, const std::shared_ptr<IServerObject>& object,
                                       const std::string& relative, int32_t position) {
        std::shared_ptr<CRWGroup> added;
        groups.AddGroupAsRelative(DatasetID(sales), object, relative, position, added, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return added;
    }
    std::shared_ptr<CRWSorts> DetailSorts(CRWLayout& layout) { return layout.Body()->Sorts(); }

    std::shared_ptr<CAttribute> county = builder.AddAttribute("County");
    std::shared_ptr<CAttribute> state = builder.AddAttribute("State");
    std::shared_ptr<CDocumentDefinition> definition;
    std::vector<std::shared_ptr<CRWDocument>> others;
    bool loaded = false;
    ScopedUndoReplay modelReplay{nullptr};
    std::vector<std::string> asked;
    int32_t answer = msgbox::Yes;
    ScopedComponent messageBox{clsid::MessageBox, [this] {
                                   return std::make_shared<CMessageBox>(
                                       [this](const std::string& text, int32_t, const std::string&) {
                                           asked.push_back(text);
                                           return answer;
                                       });
                               }};
};

TEST_F(GroupEdits, ARootOnALayoutWithoutLevelsTakesTheBodyUnderIt) {
    auto groups = LoadGrouped({});
    const auto body = groups->GetBody();
    const auto added = Root(*groups, region);
    ASSERT_TRUE(added);
    EXPECT_EQ(groups->GetChild(), added);
    EXPECT_EQ(groups->GetBody(), nullptr);
    EXPECT_EQ(added->Body(), body);
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
    const auto logged = LastLogged();
    EXPECT_EQ(logged->CommandType(), static_cast<int32_t>(RWCommandType::AddGroupBy));
    EXPECT_NE(logged->Params()->Item("PARAM_GROUPBYDATA").ToString().find("aPID=\"" + groups->ID() + "\""),
              std::string::npos);
    EXPECT_EQ(Heard().back().id, static_cast<int32_t>(RWDocumentEvent::AddGroups));
}

// Each add lands where the model puts it, in the server's chain as in the model's.
TEST_F(GroupEdits, AddsPutTheLevelInTheSamePlaceOnTheServer) {
    struct Case {
        const char* name;
        int32_t levels;
        int32_t relativeIndex;  // -1: a root
        int32_t position;
        int32_t newIndex;       // where the new level stands afterwards
    };
    const Case cases[] = {
        {"root on two levels", 2, -1, 0, 0},
        {"outside the outermost", 2, 0, 0, 0},
        {"inside the innermost of three", 3, 2, 1, 3},
        {"inside the outermost of three", 3, 0, 1, 1},
    };
    const std::vector<std::shared_ptr<IServerObject>> objects{region, city, county};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool second : {false, true}) {
            auto groups = LoadGrouped({objects.begin(), objects.begin() + c.levels}, second);
            const auto ids = LevelIDs(*groups);
            const auto added = c.relativeIndex < 0 ? Root(*groups, state) : Relative(*groups, state, ids[c.relativeIndex], c.position);
            ASSERT_TRUE(added);
            EXPECT_EQ(LevelIDs(*groups).at(c.newIndex), added->ID());
            EXPECT_EQ(groups->Count(), c.levels + 1);
            EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
        }
    }
}

TEST_F(GroupEdits, RefusedAddsChangeNothing) {
    auto groups = LoadGrouped({region, city});
    const auto ids = LevelIDs(*groups);
    const std::string before = DocumentXml(*document);
    const auto heard = Heard().size();
    std::shared_ptr<CRWGroup> added;
    groups->AddGroupAsRelative(DatasetID(sales), city, ids[0], 0, added, errorInfo, status);  // grouped by already
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Description(), RWResourceText(10733));
    groups->AddGroupAsRelative(DatasetID(sales), county, ids[0], 2, added, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    groups->AddGroupAsRelative(DatasetID(sales), county, "R9999", 0, added, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    groups->AddGroupAsRoot("no such dataset", county, added, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_FALSE(added);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(Heard().size(), heard);
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
    EXPECT_THROW(groups->Face()->Add(DatasetID(sales), city), ComError);
}

TEST_F(GroupEdits, RemovingTheMiddleLevelIsUndoneInItsPlaceUnderItsID) {
    auto groups = LoadGrouped({region, city, county});
    const auto ids = LevelIDs(*groups);
    groups->Remove(ids[1], Variant(int32_t{0}), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(LevelIDs(*groups), (std::vector<std::string>{ids[0], ids[2]}));
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
    EXPECT_EQ(LastLogged()->CommandType(), static_cast<int32_t>(RWCommandType::RemoveGroupBy));
    EXPECT_NE(LastLogged()->Params()->Item("PARAM_GROUPBYDATA").ToString().find("aPID=\"" + ids[0] + "\""),
              std::string::npos);
    EXPECT_EQ(Heard().back().id, static_cast<int32_t>(RWDocumentEvent::RemoveGroups));
    UndoLog().Undo(1);
    EXPECT_EQ(LevelIDs(*groups), ids);
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
    UndoLog().Redo(1);
    EXPECT_EQ(LevelIDs(*groups), (std::vector<std::string>{ids[0], ids[2]}));
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
}

// A definition may group by an object its default dataset does not hold (its working set changed
// since): undo still puts the level back, its object found on the server as its sorts are.
TEST_F(GroupEdits, TheOnlyLevelComesBackByAnObjectTheDatasetLacks) {
    const auto year = builder.AddAttribute("Year");
    auto groups = LoadGrouped({year});
    const auto ids = LevelIDs(*groups);
    const std::string before = DocumentXml(*document);
    groups->Remove(ids[0], Variant(int32_t{-1}), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const std::string removed = DocumentXml(*document);
    UndoLog().Undo(1);
    ASSERT_EQ(LevelIDs(*groups), ids);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
    EXPECT_EQ(groups->GetChild()->Units()->ItemByIndex(1)->Sort()->VKBObject()->ID(), year->ID());
    UndoLog().Redo(1);
    EXPECT_EQ(DocumentXml(*document), removed);
    EXPECT_TRUE(ServerChain(*groups).empty());
}

TEST_F(GroupEdits, ARemovalTheServerRefusesChangesNothing) {
    auto groups = LoadGrouped({region, city});
    const auto ids = LevelIDs(*groups);
    // The server no longer knows the level's node.
    groups->GetChild()->Child()->SetCOMKey("gone");
    const std::string before = DocumentXml(*document);
    const auto logged = services->manager->pushed.size();
    groups->Remove(ids[1], Variant(int32_t{0}), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(services->manager->pushed.size(), logged);
    EXPECT_TRUE(UndoLog().Recording());
    EXPECT_THROW(groups->Face()->Remove("R9999", Variant()), ComError);
}

TEST_F(GroupEdits, MovesSendThePlaceTheLevelTakes) {
    for (const bool outward : {false, true}) {
        SCOPED_TRACE(outward ? "innermost outside outermost" : "outermost inside innermost");
        auto groups = LoadGrouped({region, city, county});
        const auto ids = LevelIDs(*groups);
        const auto logged = services->manager->pushed.size();
        if (outward) {
            groups->Move(ids[2], ids[0], 0, Variant(), errorInfo, status);
        } else {
            groups->Move(ids[0], ids[2], 1, Variant(), errorInfo, status);
        }
        ASSERT_EQ(status, RWStatus::Done);
        const auto expected = outward ? std::vector<std::string>{ids[2], ids[0], ids[1]}
                                      : std::vector<std::string>{ids[1], ids[2], ids[0]};
        EXPECT_EQ(LevelIDs(*groups), expected);
        EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
        EXPECT_EQ(Heard().back().id, static_cast<int32_t>(RWDocumentEvent::MoveGroup));
        EXPECT_EQ(services->manager->pushed.size(), logged);  // a move logs no command
        groups->Move(ids[0], ids[0], 0, Variant(), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed);
    }
}

TEST_F(GroupEdits, TheSameDefaultDatasetChangesNothingAndNoKeepsEverything) {
    auto groups = LoadGrouped({region});
    const auto layout = groups->Layout();
    const auto salesSet = document->Datasets()->Item(DatasetID(sales));
    const auto stockSet = document->Datasets()->Item(DatasetID(stock));
    const std::string before = DocumentXml(*document);
    const auto logged = services->manager->pushed.size();
    layout->ChangeDefaultDataset(salesSet, true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_TRUE(asked.empty());
    answer = msgbox::No;
    layout->ChangeDefaultDataset(stockSet, true, errorInfo, status);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(services->manager->pushed.size(), logged);
    EXPECT_EQ(layout->DefaultDatasetID(), DatasetID(sales));
}

TEST_F(GroupEdits, ANewDefaultDropsWhatItCannotSupportAndUndoBringsItBack) {
    auto groups = LoadGrouped({city});
    const auto layout = groups->Layout();
    const auto sorts = DetailSorts(*layout);
    ASSERT_TRUE(sorts->Add(region, Variant(), true, 0));
    ASSERT_TRUE(sorts->Add(county, Variant(), true, 0));
    ASSERT_TRUE(sorts->Add(region, Variant(), false, 0));
    const auto ids = LevelIDs(*groups);
    layout->ChangeDefaultDataset(document->Datasets()->Item(DatasetID(stock)), true, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(groups->Count(), 0);  // the stock holds no city
    EXPECT_EQ(sorts->Count(), 2);   // nor a county
    EXPECT_EQ(sorts->Item(1)->VKBObject()->ID(), region->ID());
    EXPECT_EQ(layout->DefaultDatasetID(), DatasetID(stock));
    EXPECT_EQ(definition->OwnDatasets()->Default()->Report()->ID(), stock->ID());
    EXPECT_EQ(Heard().back().id, static_cast<int32_t>(RWDocumentEvent::ChangeDefaultDataset));
    UndoLog().Undo(1);
    EXPECT_EQ(layout->DefaultDatasetID(), DatasetID(sales));
    EXPECT_EQ(LevelIDs(*groups), ids);
    EXPECT_EQ(DetailSorts(*layout)->Count(), 3);
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
}

// The layout's lists are rebuilt once for the whole cascade, before the host hears of any
// removal, so that what it reads then holds no removed level's sections.
TEST_F(GroupEdits, ACascadeAnnouncesEachRemovalOnceTheListsAreRebuilt) {
    auto groups = LoadGrouped({city, county, state});
    const auto layout = groups->Layout();
    const int32_t levelSections = 6;
    const int32_t before = layout->Sections()->Count();
    std::vector<int32_t> sectionsHeard;
    recorder->onNotify = [&] { sectionsHeard.push_back(layout->Sections()->Count()); };
    layout->ChangeDefaultDataset(document->Datasets()->Item(DatasetID(stock)), true, errorInfo, status);
    recorder->onNotify = nullptr;
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(groups->Count(), 0);
    const auto removals = static_cast<int32_t>(RWDocumentEvent::RemoveGroups);
    std::vector<int32_t> heard;
    for (const auto& event : Heard()) heard.push_back(event.id);
    const std::vector<int32_t> last(heard.end() - 4, heard.end());
    EXPECT_EQ(last, (std::vector<int32_t>{removals, removals, removals,
                                          static_cast<int32_t>(RWDocumentEvent::ChangeDefaultDataset)}));
    for (const int32_t count : std::vector<int32_t>(sectionsHeard.end() - 4, sectionsHeard.end()))
        EXPECT_EQ(count, before - levelSections);
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
    UndoLog().Undo(1);
    EXPECT_EQ(groups->Count(), 3);
    EXPECT_EQ(layout->Sections()->Count(), before);
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
}

// The undo and the redo of a cascade replay one record per level; the layout's lists are rebuilt
// once for the run of them, and the host hears of each level in the records' order, with the lists
// already showing it (or no longer).
TEST_F(GroupEdits, AReplayedCascadeRebuildsTheListsOnce) {
    auto groups = LoadGrouped({city, county, state});
    const auto layout = groups->Layout();
    const auto ids = LevelIDs(*groups);
    const int32_t whole = layout->Sections()->Count();
    layout->ChangeDefaultDataset(document->Datasets()->Item(DatasetID(stock)), true, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const int32_t without = layout->Sections()->Count();
    const auto logger = std::make_shared<test::RecordingLogger>();
    RWRuntime::Current()->Logger() = logger;
    const auto resets = [&] {
        return std::count(logger->lines.begin(), logger->lines.end(), "32 [CRWLayout][Reset] Function Enter");
    };
    std::vector<int32_t> sectionsHeard;
    recorder->onNotify = [&] { sectionsHeard.push_back(layout->Sections()->Count()); };
    const auto lastHeard = [&](std::size_t count) {
        std::vector<std::pair<int32_t, int32_t>> heard;
        for (std::size_t at = Heard().size() - count; at < Heard().size(); ++at)
            heard.emplace_back(Heard()[at].id, sectionsHeard[at]);
        return heard;
    };
    const auto adds = static_cast<int32_t>(RWDocumentEvent::AddGroups);
    const auto removals = static_cast<int32_t>(RWDocumentEvent::RemoveGroups);
    const auto change = static_cast<int32_t>(RWDocumentEvent::ChangeDefaultDataset);
    recorder->heard.clear();
    UndoLog().Undo(1);
    EXPECT_EQ(LevelIDs(*groups), ids);
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
    EXPECT_EQ(resets(), 1);
    EXPECT_EQ(lastHeard(4), (std::vector<std::pair<int32_t, int32_t>>{
                                {change, without}, {adds, whole}, {adds, whole}, {adds, whole}}));
    logger->lines.clear();
    recorder->heard.clear();
    sectionsHeard.clear();
    UndoLog().Redo(1);
    EXPECT_EQ(groups->Count(), 0);
    EXPECT_TRUE(ServerChain(*groups).empty());
    EXPECT_EQ(resets(), 1);
    EXPECT_EQ(lastHeard(4), (std::vector<std::pair<int32_t, int32_t>>{
                                {removals, without}, {removals, without}, {removals, without}, {change, without}}));
    recorder->onNotify = nullptr;
}

// Keeps in `heard` what the host hears from now on, each event with what it reads when it hears
// it: the caption of a level announced as added and whether the level is in its layout, and the
// layout's sections.
void Hear(test::EventRecorder& recorder, CRWGroups& groups, std::vector<std::string>& heard) {
    recorder.onNotify = [&recorder, &groups, &heard] {
        const auto& event = recorder.heard.back();
        std::string text = std::to_string(event.id);
        if (event.id == static_cast<int32_t>(RWDocumentEvent::AddGroups)) {
            const auto objects = QueryInterface<IObjectList>(event.params->Item("Objects").ToObject());
            for (int32_t at = 1; objects && at <= objects->Count(); ++at) {
                const auto face = std::dynamic_pointer_cast<CRWGroupFace>(objects->Item(at));
                const auto level = face ? face->Represented() : nullptr;
                if (!level) {
                    text += " no level's face";
                    continue;
                }
                text += " '" + face->Caption() + (level->Layout() ? "' in its layout" : "' gone");
            }
        }
        heard.push_back(text + ", sections " + std::to_string(groups.Layout()->Sections()->Count()));
    };
}

// Undo and redo of several steps in one call tell the host what one call per step tells it, in
// the same order and each while the model holds that step's outcome: a level added by one step
// and removed by the next is announced while it is there, on a document whose two steps are
// replayed in one call as on an identical one whose steps are replayed one by one.
TEST_F(GroupEdits, SeveralStepsInOneCallTellTheHostWhatOneCallPerStepTells) {
    struct Heard {
        std::vector<std::string> undone, redone;
    };
    const auto play = [&](bool oneCall) {
        auto groups = LoadGrouped({region});
        const auto added = Relative(*groups, city, LevelIDs(*groups)[0], 1);
        groups->Remove(added->ID(), Variant(int32_t{0}), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        Heard heard;
        auto& undoLog = *(oneCall ? document : others.back())->UndoStack();
        const auto replay = [&](void (CRWUndoStack::*step)(int32_t), std::vector<std::string>& into) {
            Hear(*recorder, *groups, into);
            if (oneCall) {
                (undoLog.*step)(2);
            } else {
                (undoLog.*step)(1);
                (undoLog.*step)(1);
            }
            recorder->onNotify = nullptr;
        };
        replay(&CRWUndoStack::Undo, heard.undone);
        EXPECT_EQ(LevelIDs(*groups).size(), 1u);
        replay(&CRWUndoStack::Redo, heard.redone);
        EXPECT_EQ(LevelIDs(*groups).size(), 1u);
        EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
        return heard;
    };
    const Heard together = play(true);
    const Heard apart = play(false);
    ASSERT_EQ(apart.undone.size(), 2u);
    EXPECT_NE(apart.undone[0].find("'City' in its layout"), std::string::npos) << apart.undone[0];
    EXPECT_EQ(together.undone, apart.undone);
    EXPECT_EQ(together.redone, apart.redone);
}

// A command of the host's own, pushed into a step beside the library's records, that fails when
// told to.
class HostCommand : public IZEPUndoCommand {
public:
    std::string Caption() override { return "host"; }
    int32_t Undo() override { return undoFails ? 5 : 0; }
    int32_t Redo() override { return redoFails ? 5 : 0; }
    bool undoFails = false;
    bool redoFails = false;
};

// A command that fails part-way through a step, a record or the host's own, has what the step
// replayed before it announced before the manager takes it back: a level put back is heard of
// while it is there, a level removed while it is gone, and the step stays where it was.
TEST_F(GroupEdits, AStepRevertedPartWayAnnouncesWhatItTakesBackWhileItIsThere) {
    const auto adds = std::to_string(static_cast<int32_t>(RWDocumentEvent::AddGroups));
    const auto removals = std::to_string(static_cast<int32_t>(RWDocumentEvent::RemoveGroups));
    const auto event = [](const std::string& heard) { return heard.substr(0, heard.find(',')); };
    const auto sections = [](const std::string& heard) { return std::stoi(heard.substr(heard.rfind(' '))); };
    struct Case {
        const char* name;
        bool undoing;
    };
    for (const Case& c : {Case{"a record fails on undo", true}, Case{"the host's command fails on undo", true},
                          Case{"the host's command fails on redo", false}}) {
        SCOPED_TRACE(c.name);
        auto groups = LoadGrouped({region, city});
        // Each case on a document of its own; they share the host's undo manager.
        CRWDocument& edited = others.empty() ? *document : *others.back();
        CRWUndoStack& undoLog = *edited.UndoStack();
        const auto ids = LevelIDs(*groups);
        const auto host = std::make_shared<HostCommand>();
        int32_t group = 0;
        undoLog.StartRecording(group, "Two levels");
        // Undo takes a step's commands back last to first, redo first to last: the failing one
        // comes after the level's removal either way.
        if (c.name[0] == 'a') {
            // A level record whose undo fails: what it names as its layout is the document.
            undoLog.LogCmdRemoveGroupBy(edited.ID(), "R99999", "<eG aID=\"R99999\"/>");
        } else if (c.undoing) {
            services->manager->Push(host);
        }
        groups->Remove(ids[1], Variant(int32_t{0}), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        if (!c.undoing) services->manager->Push(host);
        undoLog.StopRecording(group, "");
        if (!c.undoing) undoLog.Undo(1);
        host->undoFails = c.undoing;
        host->redoFails = !c.undoing;
        const std::string before = DocumentXml(edited);
        const std::pair<int32_t, int32_t> steps{undoLog.UndoCount(), undoLog.RedoCount()};
        std::vector<std::string> heard;
        Hear(*recorder, *groups, heard);
        c.undoing ? undoLog.Undo(1) : undoLog.Redo(1);
        recorder->onNotify = nullptr;
        EXPECT_EQ(std::make_pair(undoLog.UndoCount(), undoLog.RedoCount()), steps);
        EXPECT_EQ(DocumentXml(edited), before);
        ASSERT_EQ(heard.size(), 2u);
        if (c.undoing) {
            EXPECT_EQ(event(heard[0]), adds + " 'City' in its layout");
            EXPECT_EQ(event(heard[1]), removals);
        } else {
            EXPECT_EQ(event(heard[0]), removals);
            EXPECT_EQ(event(heard[1]), adds + " 'City' in its layout");
            EXPECT_LT(sections(heard[0]), sections(heard[1])) << heard[0];
        }
    }
}

// A level added and removed again within one step (one undo group of the host's): the step's
// undo and redo announce the level while it is there, and its removal after, so the host reads
// the level, its face included, in its callback.
TEST_F(GroupEdits, ALevelAddedAndRemovedInOneStepIsAnnouncedWhileItIsThere) {
    auto groups = LoadGrouped({region});
    const std::string xml = DocumentXml(*document);
    int32_t group = 0;
    UndoLog().StartRecording(group, "Added and removed");
    const auto added = Relative(*groups, city, LevelIDs(*groups)[0], 1);
    groups->Remove(added->ID(), Variant(int32_t{0}), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    UndoLog().StopRecording(group, "");
    const auto adds = static_cast<int32_t>(RWDocumentEvent::AddGroups);
    const auto removals = static_cast<int32_t>(RWDocumentEvent::RemoveGroups);
    std::vector<std::string> heard;
    recorder->onNotify = [&] {
        const auto& event = recorder->heard.back();
        std::string text = std::to_string(event.id);
        if (event.id == adds) {
            const auto objects = QueryInterface<IObjectList>(event.params->Item("Objects").ToObject());
            const auto face = std::dynamic_pointer_cast<CRWGroupFace>(objects->Item(1));
            try {
                const auto level = face ? face->Represented() : nullptr;
                text += face ? " '" + face->Caption() + "'" + (level && level->Layout() ? " in its layout" : " gone")
                             : " no level's face";
            } catch (const RWError& error) {
                text += " face raises " + std::to_string(error.Number());
            }
        }
        heard.push_back(text);
    };
    const std::vector<std::string> expected = {std::to_string(adds) + " 'City' in its layout", std::to_string(removals)};
    for (const auto replay : {&CRWUndoStack::Undo, &CRWUndoStack::Redo}) {
        heard.clear();
        (UndoLog().*replay)(1);
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(LevelIDs(*groups).size(), 1u);
        EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
        EXPECT_EQ(DocumentXml(*document), xml);
    }
    recorder->onNotify = nullptr;
}

// A chain far deeper than a call per level could climb loads, saves, finds its layout from its
// innermost sections and is removed whole.
TEST_F(GroupEdits, AChainOfTenThousandLevelsLoadsSavesAndIsRemoved) {
    constexpr int32_t kLevels = 10000;
    auto groups = LoadGrouped(std::vector<std::shared_ptr<IServerObject>>(kLevels, city));
    ASSERT_EQ(groups->Count(), kLevels);
    const auto layout = groups->Layout();
    std::shared_ptr<CRWGroup> innermost;
    for (auto level = groups->GetChild(); level; level = level->Child()) innermost = level;
    EXPECT_EQ(innermost->GroupFooter()->Layout(), layout);
    EXPECT_EQ(innermost->Body()->Sorts()->Layout(), layout);
    document->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    layout->ChangeDefaultDataset(document->Datasets()->Item(DatasetID(stock)), true, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(groups->Count(), 0);
    EXPECT_TRUE(groups->GetBody());
    EXPECT_TRUE(ServerChain(*groups).empty());
}

TEST_F(GroupEdits, ANullDefaultClearsTheSortsWithoutTheServer) {
    auto groups = LoadGrouped({});
    const auto layout = groups->Layout();
    ASSERT_TRUE(DetailSorts(*layout)->Add(region, Variant(), true, 0));
    layout->ChangeDefaultDataset(nullptr, true, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(DetailSorts(*layout)->Count(), 0);
    EXPECT_EQ(layout->DefaultDatasetID(), "");
    EXPECT_EQ(definition->OwnDatasets()->Default()->Report()->ID(), sales->ID());
    EXPECT_EQ(LastLogged()->CommandType(), static_cast<int32_t>(RWCommandType::ChangeDefaultDataset));
}

TEST_F(GroupEdits, AChangeWithoutCheckNeitherAsksNorRemoves) {
    auto groups = LoadGrouped({city});
    const auto layout = groups->Layout();
    ASSERT_TRUE(DetailSorts(*layout)->Add(county, Variant(), true, 0));
    layout->ChangeDefaultDataset(document->Datasets()->Item(DatasetID(stock)), false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(groups->Count(), 1);
    EXPECT_EQ(DetailSorts(*layout)->Count(), 1);
    EXPECT_EQ(layout->DefaultDatasetID(), DatasetID(stock));
}

TEST_F(GroupEdits, ARefusedDefaultChangesNothing) {
    auto groups = LoadGrouped({city});
    const auto layout = groups->Layout();
    const auto stockSet = document->Datasets()->Item(DatasetID(stock));
    definition->OwnDatasets()->RemoveAt(*definition->OwnDatasets()->IndexOf(stock->ID()));
    const std::string before = DocumentXml(*document);
    layout->ChangeDefaultDataset(stockSet, true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(groups->Count(), 1);
    EXPECT_TRUE(UndoLog().Recording());
}

TEST_F(GroupEdits, ARootFromAnotherDatasetChangesTheDefaultAsAStepOfItsOwn) {
    auto groups = LoadGrouped({});
    const auto steps = UndoLog().UndoCount();
    std::shared_ptr<CRWGroup> added;
    groups->AddGroupAsRoot(DatasetID(stock), region, added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(groups->Layout()->DefaultDatasetID(), DatasetID(stock));
    EXPECT_EQ(UndoLog().UndoCount(), steps + 2);
    std::vector<int32_t> heard;
    for (const auto& event : Heard()) heard.push_back(event.id);
    const std::vector<int32_t> last(heard.end() - 2, heard.end());
    EXPECT_EQ(last, (std::vector<int32_t>{static_cast<int32_t>(RWDocumentEvent::ChangeDefaultDataset),
                                          static_cast<int32_t>(RWDocumentEvent::AddGroups)}));
    EXPECT_EQ(ModelChain(*groups), ServerChain(*groups));
    // The add's step is the later one: undone alone, it takes the level under the dataset it came with.
    UndoLog().Undo(1);
    EXPECT_EQ(groups->Count(), 0);
    EXPECT_EQ(groups->Layout()->DefaultDatasetID(), DatasetID(stock));
    UndoLog().Undo(1);
    EXPECT_EQ(groups->Layout()->DefaultDatasetID(), DatasetID(sales));
}

// A re-inserted level reads its style from its record; its new node gets it too, as a reload
// would read it there.
TEST_F(GroupEdits, UndoOfARemovalGivesTheServerTheLevelsPageByStyle) {
    auto groups = LoadGrouped({region, city});
    const std::string id = groups->GetChild()->Child()->ID();
    groups->Item(id)->SetPageByStyle(2);
    groups->Remove(id, Variant(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    UndoLog().Undo(1);
    const auto level = groups->Item(id);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->PageByStyle(), 2);
    EXPECT_EQ(definition->Node(level->COMKey())->PageByStyle(), 2);
}

TEST_F(GroupEdits, AReInsertWithoutADefaultDatasetFailsCleanly) {
    auto groups = LoadGrouped({region});
    CRWStringConcatenator buffer;
    groups->GetChild()->SaveToXML(-1, buffer, errorInfo, status);
    const std::string recorded = buffer.GetString();
    groups->Layout()->ChangeDefaultDataset(nullptr, false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const std::string before = DocumentXml(*document);
    const auto serverChain = ServerChain(*groups);
    XMLDOMDocument xml;
    xml.Load(recorded);
    std::shared_ptr<CRWGroup> added;
    groups->AddFromXML(xml.FirstChild().AsElement(), added, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(ServerChain(*groups), serverChain);
    EXPECT_TRUE(UndoLog().Recording());
}

// The server made the level before the registry refused it: both take it back.
TEST_F(GroupEdits, AReInsertTheRegistryRefusesLeavesNoLevelOnTheServer) {
    auto groups = LoadGrouped({region});
    CRWStringConcatenator buffer;
    groups->GetChild()->SaveToXML(-1, buffer, errorInfo, status);  // its ID is taken
    const std::string before = DocumentXml(*document);
    const auto serverChain = ServerChain(*groups);
    XMLDOMDocument xml;
    xml.Load(buffer.GetString());
    std::shared_ptr<CRWGroup> added;
    groups->AddFromXML(xml.FirstChild().AsElement(), added, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_FALSE(added);
    EXPECT_EQ(DocumentXml(*document), before);
    EXPECT_EQ(ServerChain(*groups), serverChain);
    EXPECT_TRUE(UndoLog().Recording());
}

}  // namespace
}  // namespace rw
