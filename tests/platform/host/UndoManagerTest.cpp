#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// A command that writes what is done with it into a shared log, fails when told to, and clears
// the history of a manager when given one, as adding or removing a dataset does.
class LoggedCommand : public IZEPUndoCommand {
public:
    LoggedCommand(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    std::string Caption() override { return "caption " + name_; }
    int32_t Undo() override { return Run("undo"); }
    int32_t Redo() override { return Run("redo"); }

    int32_t result = 0;
    bool raises = false;
    IUndoManager* clears = nullptr;

private:
    int32_t Run(const char* what) {
        if (raises) throw RWError(1001, name_ + " broke");
        if (clears) clears->Clear();
        log_.push_back(std::string(what) + " " + name_ + (result ? " failed" : ""));
        return result;
    }
    std::string name_;
    std::vector<std::string>& log_;
};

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

    std::vector<std::string> Captions(const std::shared_ptr<IZEPIterator>& steps) {
        std::vector<std::string> captions;
        while (steps->MoveNext()) {
            captions.push_back(QueryInterface<IUndoStep>(steps->Current())->Caption());
        }
        return captions;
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

}  // namespace
}  // namespace rw
