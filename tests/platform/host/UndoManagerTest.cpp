#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/CUndoManager.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A command that writes what is done with it into a shared log, fails when told to, clears the
// history of a manager when given one, as adding or removing a dataset does, and finds what it
// changes gone when told to, as a field whose layout was removed does.
class LoggedCommand : public IZEPUndoCommand {
public:
    LoggedCommand(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    std::string Caption() override { return "caption " + name_; }
    int32_t Undo() override { return Run("undo", false); }
    int32_t Redo() override { return Run("redo", true); }
    bool Gone() override { return gone_; }

    int32_t result = 0;
    bool raises = false;
    bool goes = false;  // the next replay finds nothing left
    bool stands = true;  // whether the change is made
    IUndoManager* clears = nullptr;

private:
    int32_t Run(const char* what, bool redo) {
        if (gone_) return 0;
        if (raises) throw RWError(1001, name_ + " broke");
        if (clears) clears->Clear();
        gone_ = goes;
        log_.push_back(std::string(what) + " " + name_ + (result ? " failed" : gone_ ? " gone" : ""));
        if (result == 0 && !gone_) stands = redo;
        return result;
    }
    bool gone_ = false;
    std::string name_;
    std::vector<std::string>& log_;
};

std::vector<std::string> Captions(const std::shared_ptr<IZEPIterator>& steps) {
    std::vector<std::string> captions;
    while (steps->MoveNext()) captions.push_back(QueryInterface<IUndoStep>(steps->Current())->Caption());
    return captions;
}

class UndoManager : public ::testing::Test {
protected:
    std::shared_ptr<LoggedCommand> Push(const std::string& name) {
        auto command = std::make_shared<LoggedCommand>(name, log);
        manager.Push(command);
        return command;
    }

    // One step of the named commands under `caption`, made by one undo group.
    std::vector<std::shared_ptr<LoggedCommand>> PushStep(const std::string& caption,
                                                         std::initializer_list<const char*> names) {
        int32_t group = 0;
        manager.StartRecording(group, caption);
        std::vector<std::shared_ptr<LoggedCommand>> commands;
        for (const char* name : names) commands.push_back(Push(name));
        manager.StopRecording(group, "");
        return commands;
    }

    std::vector<std::string> log;
    CUndoManager manager;
};

TEST_F(UndoManager, EachPushOutsideAGroupIsAStepUnderItsOwnCaption) {
    Push("a");
    Push("b");
    EXPECT_EQ(manager.UndoCount(), 2);
    EXPECT_THAT(Captions(manager.GetUndoIterator()), ElementsAre("caption b", "caption a"));
    manager.Undo(1);
    EXPECT_THAT(log, ElementsAre("undo b"));
    EXPECT_EQ(manager.RedoCount(), 1);
    EXPECT_THAT(Captions(manager.GetRedoIterator()), ElementsAre("caption b"));
}

TEST_F(UndoManager, NestedGroupsMakeOneStepUnderTheOutermostCaption) {
    int32_t outer = 0, inner = 0;
    manager.StartRecording(outer, "Align");
    Push("a");
    manager.StartRecording(inner, "Move field");
    EXPECT_NE(inner, outer);
    Push("b");
    manager.StopRecording(inner, "inner text is not the step's");
    EXPECT_EQ(manager.UndoCount(), 0);  // nothing until the outermost group closes
    Push("c");
    manager.StopRecording(outer, "");
    EXPECT_EQ(manager.UndoCount(), 1);
    EXPECT_THAT(Captions(manager.GetUndoIterator()), ElementsAre("Align"));

    manager.Undo(1);  // the whole step, last command first
    EXPECT_THAT(log, ElementsAre("undo c", "undo b", "undo a"));
    log.clear();
    manager.Redo(1);
    EXPECT_THAT(log, ElementsAre("redo a", "redo b", "redo c"));
}

TEST_F(UndoManager, AStopTextRenamesTheStepAndAnEmptyGroupMakesNone) {
    int32_t group = 0;
    manager.StartRecording(group, "");
    manager.StopRecording(group, "Nothing happened");
    EXPECT_EQ(manager.UndoCount(), 0);

    manager.StartRecording(group, "Paste");
    Push("a");
    manager.StopRecording(group, "Paste 3 fields");
    EXPECT_THAT(Captions(manager.GetUndoIterator()), ElementsAre("Paste 3 fields"));
}

TEST_F(UndoManager, StoppingAGroupThatIsNotOpenIsRefused) {
    int32_t outer = 0, inner = 0;
    manager.StartRecording(outer, "Outer");
    manager.StartRecording(inner, "Inner");
    Push("a");
    EXPECT_THROW(manager.StopRecording(outer + inner + 1, ""), RWError);
    manager.StopRecording(outer, "");  // closes the inner group with it
    EXPECT_EQ(manager.UndoCount(), 1);
    EXPECT_THROW(manager.StopRecording(inner, ""), RWError);
    EXPECT_EQ(manager.UndoCount(), 1);
}

TEST_F(UndoManager, CountsStepsAndStopsAtTheEndOfTheHistory) {
    Push("a");
    Push("b");
    Push("c");
    manager.Undo(2);
    EXPECT_THAT(log, ElementsAre("undo c", "undo b"));
    EXPECT_EQ(manager.UndoCount(), 1);
    EXPECT_EQ(manager.RedoCount(), 2);
    manager.Undo(5);
    manager.Undo(0);
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_EQ(manager.RedoCount(), 3);
    manager.Redo(1);
    EXPECT_EQ(log.back(), "redo a");
    Push("d");  // a new step drops what could be redone
    EXPECT_EQ(manager.RedoCount(), 0);
    EXPECT_EQ(manager.UndoCount(), 2);
}

TEST_F(UndoManager, AFailedUndoLeavesItsStepWhereItWas) {
    Push("earlier");
    PushStep("Step", {"a", "b", "c"})[1]->result = 1;

    manager.Undo(2);

    // c was undone, b failed: c is redone so that the step is whole again, and the earlier step
    // is not reached.
    EXPECT_THAT(log, ElementsAre("undo c", "undo b failed", "redo c"));
    EXPECT_EQ(manager.UndoCount(), 2);
    EXPECT_EQ(manager.RedoCount(), 0);
    EXPECT_THAT(Captions(manager.GetUndoIterator()), ElementsAre("Step", "caption earlier"));
}

TEST_F(UndoManager, AFailedRedoLeavesItsStepWhereItWas) {
    auto failing = PushStep("Step", {"a", "b"})[1];
    manager.Undo(1);
    log.clear();
    failing->result = 1;

    manager.Redo(1);

    EXPECT_THAT(log, ElementsAre("redo a", "redo b failed", "undo a"));
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_EQ(manager.RedoCount(), 1);
}

TEST_F(UndoManager, ACommandThatRaisesFailsItsStepAndTheErrorReachesTheCaller) {
    auto raising = Push("a");
    raising->raises = true;
    try {
        manager.Undo(1);
        FAIL() << "the failure was swallowed";
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), 1001);
    }
    EXPECT_EQ(manager.UndoCount(), 1);
    EXPECT_EQ(manager.RedoCount(), 0);
}

TEST_F(UndoManager, ClearDropsEverythingAnOpenGroupIncluded) {
    Push("a");
    Push("b");
    manager.Undo(1);
    int32_t group = 0;
    manager.StartRecording(group, "Add dataset");
    Push("c");
    manager.Clear();
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_EQ(manager.RedoCount(), 0);
    manager.StopRecording(group, "");
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_THAT(Captions(manager.GetUndoIterator()), IsEmpty());
    EXPECT_THROW(manager.Push(nullptr), RWError);
}

TEST_F(UndoManager, AReplayThatClearsTheHistoryPutsItsStepNowhere) {
    Push("earlier");
    Push("dataset")->clears = &manager;
    manager.Undo(2);
    EXPECT_THAT(log, ElementsAre("undo dataset"));  // the earlier step went with the history
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_EQ(manager.RedoCount(), 0);

    auto dataset = Push("dataset again");
    Push("later");
    manager.Undo(2);
    dataset->clears = &manager;
    manager.Redo(2);
    EXPECT_EQ(log.back(), "redo dataset again");
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_EQ(manager.RedoCount(), 0);
    Push("next");  // a new history starts
    EXPECT_EQ(manager.UndoCount(), 1);
}

TEST_F(UndoManager, AFailedReplayThatClearedTheHistoryIsNotPutBack) {
    const auto step = PushStep("Step", {"a", "dataset"});
    step[0]->result = 1;
    step[1]->clears = &manager;

    manager.Undo(1);

    EXPECT_THAT(log, ElementsAre("undo dataset", "undo a failed", "redo dataset"));
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_EQ(manager.RedoCount(), 0);
}

TEST_F(UndoManager, ACommandFoundGoneLeavesItsStepAndAStepLeftEmptyLeavesTheHistory) {
    Push("earlier");
    const auto step = PushStep("Step", {"a", "b"});
    step[0]->goes = true;
    Push("alone")->goes = true;

    manager.Undo(2);
    EXPECT_THAT(log, ElementsAre("undo alone gone", "undo b", "undo a gone"));
    EXPECT_EQ(manager.UndoCount(), 1);  // undo goes on past the step that left
    EXPECT_THAT(Captions(manager.GetRedoIterator()), ElementsAre("Step"));
    log.clear();
    manager.Redo(1);
    EXPECT_THAT(log, ElementsAre("redo b"));  // only what is left of the step
    manager.Undo(2);
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_EQ(manager.RedoCount(), 2);
}

// A history of logged commands that a test marks, changes in every way a host can, and takes back
// to the mark.
struct History {
    static std::vector<UnknownPtr> Items(const std::shared_ptr<IZEPIterator>& steps) {
        std::vector<UnknownPtr> items;
        while (steps->MoveNext()) items.push_back(steps->Current());
        return items;
    }
    std::shared_ptr<LoggedCommand> Command(const std::string& name) {
        commands.push_back(std::make_shared<LoggedCommand>(name, log));
        manager.Push(commands.back());
        return commands.back();
    }
    std::vector<bool> Standing() const {
        std::vector<bool> standing;
        for (const auto& command : commands) standing.push_back(command->stands);
        return standing;
    }
    void Open() { manager.StartRecording(group, "Group"); }

    std::vector<std::string> log;
    CUndoManager manager;
    std::vector<std::shared_ptr<LoggedCommand>> commands;
    int32_t group = 0;
};

class UndoHistoryMarks : public ::testing::Test, protected History {};

// The same steps to undo and redo as at the mark, by identity, and every change as it stood then.
TEST_F(UndoHistoryMarks, AReturnGivesBackTheStepsAndTheChangesAsTheyStood) {
    struct Case {
        const char* name;
        std::function<void(History&)> before;
        std::function<void(History&)> since;
    };
    const Case cases[] = {
        {"steps made since drop the redo list",
         [](History& h) { h.Command("a"); h.Command("b"); h.manager.Undo(1); },
         [](History& h) { h.Command("c"); h.Command("d"); }},
        {"a step undone since, then a push",
         [](History& h) { h.Command("a"); h.Command("b"); },
         [](History& h) { h.manager.Undo(1); h.Command("c"); }},
        {"a step of the redo list redone since",
         [](History& h) { h.Command("a"); h.Command("b"); h.Command("c"); h.manager.Undo(2); },
         [](History& h) { h.manager.Redo(1); h.Command("d"); }},
        {"undone below the mark, pushed and undone",
         [](History& h) { h.Command("a"); h.Command("b"); h.Command("c"); h.manager.Undo(1); },
         [](History& h) { h.manager.Undo(2); h.Command("d"); h.Command("e"); h.manager.Undo(1); }},
        {"a group open at the mark",
         [](History& h) { h.Command("a"); h.Open(); h.Command("b"); },
         [](History& h) { h.Command("c"); h.Command("d"); }},
        {"a group opened since and left open",
         [](History& h) { h.Command("a"); },
         [](History& h) { h.Open(); h.Command("b"); }},
        {"a group opened and closed since",
         [](History& h) { h.Command("a"); },
         [](History& h) { h.Open(); h.Command("b"); h.Command("c"); h.manager.StopRecording(h.group, ""); }},
        {"nothing since", [](History& h) { h.Command("a"); h.manager.Undo(1); }, [](History&) {}},
        {"an empty history", [](History&) {}, [](History& h) { h.Command("a"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History h;
        c.before(h);
        const auto undo = History::Items(h.manager.GetUndoIterator());
        const auto redo = History::Items(h.manager.GetRedoIterator());
        std::vector<bool> standing = h.Standing();
        const UnknownPtr mark = h.manager.MarkHistory();
        c.since(h);

        h.manager.ReturnToMark(mark);

        EXPECT_EQ(History::Items(h.manager.GetUndoIterator()), undo);
        EXPECT_EQ(History::Items(h.manager.GetRedoIterator()), redo);
        standing.resize(h.commands.size(), false);  // what was made since is undone
        EXPECT_EQ(h.Standing(), standing);
    }
}

TEST_F(UndoHistoryMarks, AGroupOpenAtTheMarkKeepsWhatItHeldThen) {
    Command("a");
    Open();
    Command("b");
    const UnknownPtr mark = manager.MarkHistory();
    Command("c");
    manager.ReturnToMark(mark);
    manager.StopRecording(group, "");
    log.clear();
    manager.Undo(1);
    EXPECT_THAT(log, ElementsAre("undo b"));  // c left the group
}

TEST_F(UndoHistoryMarks, AGroupOpenAtTheMarkAndClosedSinceCannotBeParted) {
    Open();
    Command("a");
    const UnknownPtr mark = manager.MarkHistory();
    Command("b");
    manager.StopRecording(group, "");
    Command("c");
    log.clear();
    EXPECT_THROW(manager.ReturnToMark(mark), RWError);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(manager.UndoCount(), 2);
}

TEST_F(UndoHistoryMarks, AHistoryClearedSinceTheMarkIsUndoneWhole) {
    Command("a");
    Command("b");
    manager.Undo(1);
    const UnknownPtr mark = manager.MarkHistory();
    Command("c");
    manager.Clear();
    Command("d");
    Command("e");
    log.clear();
    manager.ReturnToMark(mark);
    EXPECT_THAT(log, ElementsAre("undo e", "undo d"));
    EXPECT_EQ(manager.UndoCount(), 0);
    EXPECT_EQ(manager.RedoCount(), 0);
}

// A command the return replays clears the history, as adding a dataset does: the history the mark
// names is gone, so the return ends as one to a mark from before a Clear, both lists empty, and a
// later return has nothing to do. No replay reads a list the clear emptied.
TEST_F(UndoHistoryMarks, AReturnDuringWhichTheHistoryIsClearedEndsWithTheHistoryGone) {
    struct Case {
        const char* name;
        std::function<void(History&)> before;  // marks where the history stands at its end
        std::function<void(History&)> since;
        std::vector<std::string> replays;
    };
    const Case cases[] = {
        {"a step made since, with more below it",
         [](History& h) { h.Command("a"); },
         [](History& h) { h.Command("b"); h.Command("c")->clears = &h.manager; },
         {"undo c"}},
        {"a step undone since, as it is made again",
         [](History& h) { h.Command("a"); h.Command("b"); },
         [](History& h) { h.manager.Undo(1); h.commands[1]->clears = &h.manager; h.Command("c"); },
         {"undo c", "redo b"}},
        {"a change of the group open at the mark",
         [](History& h) { h.Command("a"); h.Open(); h.Command("b"); },
         [](History& h) { h.Command("c"); h.Command("d")->clears = &h.manager; },
         {"undo d"}},
        {"a step that fails as it clears",
         [](History& h) { h.Command("a"); },
         [](History& h) {
             h.Command("b");
             const auto failing = h.Command("c");
             failing->clears = &h.manager;
             failing->result = 1;
         },
         {"undo c failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History h;
        c.before(h);
        const UnknownPtr mark = h.manager.MarkHistory();
        c.since(h);
        h.log.clear();

        EXPECT_NO_THROW(h.manager.ReturnToMark(mark));

        EXPECT_EQ(h.log, c.replays);
        EXPECT_EQ(h.manager.UndoCount(), 0);
        EXPECT_EQ(h.manager.RedoCount(), 0);
        for (auto& command : h.commands) command->clears = nullptr;
        EXPECT_NO_THROW(h.manager.ReturnToMark(mark));
        EXPECT_EQ(h.log, c.replays);
        if (h.group != 0) h.manager.StopRecording(h.group, "");  // the clear emptied it: no step
        h.Command("next");  // a new history starts
        EXPECT_EQ(h.manager.UndoCount(), 1);
    }
}

TEST_F(UndoHistoryMarks, AFailedReturnSaysSoAndALaterOneGoesOnFromWhereItStopped) {
    Command("a");
    const UnknownPtr mark = manager.MarkHistory();
    Command("b");
    auto failing = Command("c");
    Command("d");
    failing->result = 1;
    EXPECT_THROW(manager.ReturnToMark(mark), RWError);
    EXPECT_EQ(manager.UndoCount(), 3);  // d taken back, c stays
    failing->result = 0;
    log.clear();
    manager.ReturnToMark(mark);
    EXPECT_THAT(log, ElementsAre("undo c", "undo b"));
    EXPECT_EQ(manager.UndoCount(), 1);
    EXPECT_EQ(manager.RedoCount(), 0);
}

TEST_F(UndoHistoryMarks, AStepThatLeftTheHistoryIsSteppedOverOnTheWayBack) {
    Command("a");
    auto below = Command("b");
    const UnknownPtr mark = manager.MarkHistory();
    below->goes = true;
    manager.Undo(1);  // b leaves: nothing of it is left
    Command("c");
    manager.ReturnToMark(mark);
    EXPECT_EQ(manager.UndoCount(), 1);
    EXPECT_EQ(manager.RedoCount(), 0);
    EXPECT_THAT(Captions(manager.GetUndoIterator()), ElementsAre("caption a"));
}

TEST_F(UndoHistoryMarks, OnlyTheManagersOwnMarksAreTaken) {
    CUndoManager other;
    EXPECT_THROW(manager.ReturnToMark(other.MarkHistory()), RWError);
    EXPECT_THROW(manager.ReturnToMark(nullptr), RWError);
}

// A manager made in the very storage of one freed is another manager: the freed one's mark, whose
// steps it still holds, is refused and nothing of them is replayed.
TEST_F(UndoHistoryMarks, AMarkOfAFreedManagerIsRefusedByOneMadeWhereItStood) {
    alignas(CUndoManager) unsigned char storage[sizeof(CUndoManager)];
    auto* freed = std::construct_at(reinterpret_cast<CUndoManager*>(storage));
    freed->Push(std::make_shared<LoggedCommand>("freed", log));
    const UnknownPtr mark = freed->MarkHistory();
    freed->Push(std::make_shared<LoggedCommand>("freed since", log));
    std::destroy_at(freed);

    auto* made = std::construct_at(reinterpret_cast<CUndoManager*>(storage));
    ASSERT_EQ(static_cast<void*>(made), static_cast<void*>(freed));
    made->Push(std::make_shared<LoggedCommand>("own", log));
    EXPECT_THROW(made->ReturnToMark(mark), RWError);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(Captions(made->GetUndoIterator()), ElementsAre("caption own"));
    EXPECT_EQ(made->RedoCount(), 0);
    std::destroy_at(made);
}

// Each step holds the one below it: a long history, and a long branch a mark keeps, are let go
// without a call per step on the stack.
TEST_F(UndoHistoryMarks, ALongHistoryIsLetGo) {
    auto history = std::make_unique<CUndoManager>();
    auto command = std::make_shared<LoggedCommand>("a", log);
    for (int i = 0; i < 300000; ++i) history->Push(command);
    UnknownPtr mark = history->MarkHistory();
    history->Undo(1);
    history.reset();
    mark.reset();
    SUCCEED();
}

}  // namespace
}  // namespace rw
