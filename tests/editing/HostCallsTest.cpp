#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "editing/OutageFixture.h"
#include "reportwriting/IZEPRWField.h"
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

}  // namespace
}  // namespace rw
