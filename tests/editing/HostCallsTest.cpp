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
// the server keeps it too, and a reload without a save reads what the model holds. With every
// commit refused, the change the model kept (before its record was logged, for a text added) is
// taken back with the call, or the host is told.
TEST_F(HostCalls, AHandlerThatFailsAfterTheChangeStoodLeavesItOnBothSides) {
    const struct {
        const char* name;
        RWDocumentEvent heard;
        std::function<void()> call;
    } rows[] = {
        {"a layout's default dataset", RWDocumentEvent::ChangeDefaultDataset,
         [&] { layout->Face()->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face()); }},
        {"a dataset added", RWDocumentEvent::AddDatasets, [&] { DatasetsFace()->Add(returns); }},
        {"a text added", RWDocumentEvent::AddFields, [&] { Detail()->AddText("text", 0.5, 0.25, 1, 0.5); }},
    };
    for (const bool refused : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (refused ? ", every commit refused" : ""));
            FreshGrouped();
            const auto handler = std::make_shared<test::EventRecorder>();
            handler->onNotify = [&] {
                if (handler->heard.back().id == static_cast<int32_t>(row.heard))
                    throw RWError(5, "the host's handler failed");
            };
            face->Observable()->Register(handler, 1);
            const Before before = Now();
            const Step step = Edit(row.call, refused ? 1 : 0, test::ServerCalls::Refusing::Commits);
            face->Observable()->Unregister(1);
            SCOPED_TRACE(Described(step));
            if (refused) {
                EXPECT_EQ(Broken(step, before), "");
                continue;
            }
            EXPECT_FALSE(step.told);
            EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
            if (row.heard == RWDocumentEvent::AddDatasets) {
                EXPECT_TRUE(document->Datasets()->Exists(returns->ID()));
            }
        }
    }
}

// A call that raises nothing (a layout's default dataset reports what it failed with) tells the
// host, through the error reporter, the server's first refusal in it before the out-of-step message:
// not a later one (the rollback's, the cancel's), nor no reason at all.
TEST_F(HostCalls, AReportedFallCarriesTheServersFirstRefusal) {
    calls->named = true;
    const Step step = Edit([&] { layout->Face()->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face()); },
                           3, test::ServerCalls::Refusing::Onward);
    SCOPED_TRACE(Described(step));
    ASSERT_NE(step.calls.find("3 SetDefaultDataset (refused), 4 InsertGroupBy (refused)"), std::string::npos);
    EXPECT_TRUE(step.told);
    EXPECT_EQ(reports->lastHeard, "refused on purpose: SetDefaultDataset\n" + OutOfStepText());
}

// A handler that adds a dataset on hearing of the first field a paste made clears the undo log and
// with it what the paste held so far: a later refusal takes back the paste as far as its records go,
// and the host hears where the two sides stand.
TEST_F(HostCalls, AHandlerThatClearsTheLogInAPasteLeavesTheRuleKept) {
    for (int from = 1;; ++from) {
        SCOPED_TRACE("changes refused from call " + std::to_string(from));
        FreshGrouped();
        Select({AddText(*detail, 0.5, 0.25), AddText(*detail, 2, 0.25)});
        Command(E::Copy);
        const auto handler = std::make_shared<test::EventRecorder>();
        bool added = false;
        handler->onNotify = [&] {
            if (added || handler->heard.back().id != static_cast<int32_t>(RWDocumentEvent::AddFields)) return;
            added = true;
            DatasetsFace()->Add(returns);
        };
        face->Observable()->Register(handler, 1);
        const Before before = Now();
        const Step step = Edit([&] { Command(E::Paste); }, from, test::ServerCalls::Refusing::Changes);
        face->Observable()->Unregister(1);
        SCOPED_TRACE(Described(step));
        EXPECT_EQ(added, from > 1);
        EXPECT_EQ(Broken(step, before), "");
        if (!step.refused) break;
    }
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
