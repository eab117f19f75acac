#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "editing/OutageFixture.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWError.h"
#include "reportwriting/RWDocumentEvent.h"
#include "reportwriting/RWEditCommand.h"
#include "support/TrackedDocument.h"

// What the server sees of a host call: its changes, in their order, and one commit at the end,
// however many changes, steps and fields the call makes.
namespace rw {
namespace {

namespace E = RWEditCommand;

class HostCalls : public test::Outages {
protected:
    void SetUp() override { FreshGrouped(); }
};

TEST_F(HostCalls, EachHostCallIsOneBatchCommittedOnce) {
    const auto three = [&] {
        Select({AddText(*detail, 0.5, 0.25), AddText(*detail, 2, 0.25), AddText(*header, 1, 0.25)});
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
        const char* sent;  // the calls it makes, numbered
    } rows[] = {
        {"add a text", [] {}, [&] { Detail()->AddText("text", 0.5, 0.25, 1, 0.5); },
         "1 CreateManipulator, 2 AddNode, 3 AddField, 4 Commit"},
        {"duplicate three fields", three, [&] { Command(E::Duplicate); },
         "1 CreateManipulator, 2 AddField, 3 AddField, 4 AddField, 5 Commit"},
        {"delete three fields", three, [&] { Command(E::Delete); },
         "1 CreateManipulator, 2 RemoveField, 3 RemoveField, 4 RemoveField, 5 Commit"},
        {"add a level", [] {}, [&] { Groups()->Add(sales->ID(), county); },
         "1 CreateManipulator, 2 InsertGroupBy, 3 AddNode, 4 AddNode, 5 Commit"},
        {"change nothing", [] {}, [&] { Detail()->Count(); }, "no server call"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FreshGrouped();
        row.prepare();
        const Step step = Edit(row.call, 0);
        EXPECT_FALSE(step.failed) << step.error;
        EXPECT_EQ(step.calls, row.sent);
    }
}

// A host's handler that ends the document while it hears of the call's change leaves the call to
// end on a manipulator that let everything go: nothing is left open, nothing freed is touched.
TEST_F(HostCalls, AHandlerThatEndsTheDocumentMidCallEndsItCleanly) {
    const auto handler = std::make_shared<test::EventRecorder>();
    handler->onNotify = [&] {
        if (handler->heard.back().id == static_cast<int32_t>(RWDocumentEvent::AddFields)) face->Terminate();
    };
    face->Observable()->Register(handler, 1);
    const auto fields = Detail();
    try {
        fields->AddText("text", 0.5, 0.25, 1, 0.5);
    } catch (const RWError&) {
    }
    EXPECT_EQ(document->DocumentManipulator(true), nullptr);
}

// A host's handler that fails on hearing of a change the model already keeps fails nothing of it:
// the server keeps it too, and a reload without a save reads what the model holds.
TEST_F(HostCalls, AHandlerThatFailsAfterTheChangeStoodLeavesItOnBothSides) {
    const struct {
        const char* name;
        RWDocumentEvent heard;
        std::function<void()> call;
    } rows[] = {
        {"a layout's default dataset", RWDocumentEvent::ChangeDefaultDataset,
         [&] { layout->Face()->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face()); }},
        {"a dataset added", RWDocumentEvent::AddDatasets, [&] { DatasetsFace()->Add(returns); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FreshGrouped();
        const auto handler = std::make_shared<test::EventRecorder>();
        handler->onNotify = [&] {
            if (handler->heard.back().id == static_cast<int32_t>(row.heard)) throw RWError(5, "the host's handler failed");
        };
        face->Observable()->Register(handler, 1);
        const Step step = Edit(row.call, 0);
        face->Observable()->Unregister(1);
        SCOPED_TRACE(Described(step));
        EXPECT_FALSE(step.told);
        EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
    }
    EXPECT_TRUE(document->Datasets()->Exists(returns->ID()));
}

// The host's undo groups are the manager's, whatever call is under way as the host opens or closes
// one in a handler: the group holds the records logged while it was open, the call's own logged
// before the host opened it included.
TEST_F(HostCalls, AnUndoGroupTheHostOpensOrClosesInAHandlerGroupsWhatItHeld) {
    const auto undoLog = face->UndoStack();
    const auto handler = std::make_shared<test::EventRecorder>();
    std::function<void()> onAdd;
    handler->onNotify = [&] {
        if (handler->heard.back().id != static_cast<int32_t>(RWDocumentEvent::AddFields) || !onAdd) return;
        std::exchange(onAdd, nullptr)();
    };
    face->Observable()->Register(handler, 1);
    int32_t group = 0;
    // Opened in the first add's handler, closed after the second add: one step of both.
    onAdd = [&] { undoLog->StartRecording(group, "host group"); };
    const std::string one = IDOf(Detail()->AddText("one", 0.5, 0.25, 1, 0.5));
    const std::string two = IDOf(Detail()->AddText("two", 2, 0.25, 1, 0.5));
    EXPECT_GT(group, 0);
    undoLog->StopRecording(group, "");
    EXPECT_EQ(undoLog->UndoCount(), 1);
    undoLog->Undo(1);
    EXPECT_EQ(Detail()->Count(), 0);
    // Opened before, closed in the second add's handler, before that add logs its record: the
    // first add is the group's step, the second one of its own.
    undoLog->StartRecording(group, "host group");
    Detail()->AddText("one", 0.5, 0.25, 1, 0.5);
    onAdd = [&] { undoLog->StopRecording(group, ""); };
    Detail()->AddText("two", 2, 0.25, 1, 0.5);
    face->Observable()->Unregister(1);
    EXPECT_EQ(undoLog->UndoCount(), 2);
    undoLog->Undo(1);
    EXPECT_EQ(Detail()->Count(), 1);
}

}  // namespace
}  // namespace rw
