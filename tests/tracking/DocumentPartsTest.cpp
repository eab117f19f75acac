/*
 * Constructs documents against scripted host services and checks which parts exist after success,
 * after a failed step and after Terminate. The scripted host is registered under the host
 * application's class ID, so a test picks the failure by clearing a member of `services` before it
 * calls Construct. What is left after each failure shows the order: storage, then hub, then undo
 * log.
 */
#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "support/TrackedDocument.h"

namespace rw {
namespace {

// The hub and the undo log as parts of the document.
class DocumentParts : public test::ReportingRuntime {
protected:
    // Returns the document even when Construct fails, so that tests can look at the parts already
    // made.
    std::shared_ptr<CRWDocument> Construct(RWStatus& status) {
        auto document = CRWDocument::Create();
        ErrorInfoPtr errorInfo;
        document->Construct(nullptr, errorInfo, status);
        return document;
    }

    std::shared_ptr<test::ScriptedHostServices> services =
        std::make_shared<test::ScriptedHostServices>();
    // The factory reads `services` through `this` when a host is asked for, so `services` is
    // declared first.
    ScopedComponent hostComponent{clsid::HostApplication,
                                  [this] { return std::make_shared<test::ScriptedHost>(services); }};
};

TEST_F(DocumentParts, AConstructedDocumentHasItsHubAndUndoLogUntilItIsTornDown) {
    RWStatus status = RWStatus::Failed;
    auto document = Construct(status);
    EXPECT_EQ(status, RWStatus::Done);
    ASSERT_TRUE(document->Observers());
    ASSERT_TRUE(document->UndoStack());
    EXPECT_TRUE(document->UndoStack()->Recording());

    document->Terminate();
    EXPECT_EQ(document->Observers(), nullptr);
    EXPECT_EQ(document->UndoStack(), nullptr);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(DocumentParts, AHubThatCannotBeMadeStopsConstructionBeforeTheUndoLog) {
    // Without a registry the hub's Initialize fails, and the undo log is never reached.
    services->registry = nullptr;
    RWStatus status = RWStatus::Done;
    auto document = Construct(status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_TRUE(document->Storage());  // made before it, kept
    EXPECT_EQ(document->Observers(), nullptr);
    EXPECT_EQ(document->UndoStack(), nullptr);
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].className, "CRWDocumentObservers");
    EXPECT_EQ(reporter->Records()[0].procedureName, "Initialize");
}

TEST_F(DocumentParts, AnUndoManagerThatCannotBeHadFailsConstruction) {
    services->manager = nullptr;
    RWStatus status = RWStatus::Done;
    auto document = Construct(status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_TRUE(document->Observers());
    EXPECT_EQ(document->UndoStack(), nullptr);
    // Without an undo log a tracked setter refuses before it changes anything.
    int32_t width = 10;
    // Would set `width` from 10 to 20; the throw has to come before that assignment.
    EXPECT_THROW(SetTrackedProperty(*document, RWPropertyOwner::Field, "R5", 214, width, 20),
                 RWError);
    EXPECT_EQ(width, 10);
}

}  // namespace
}  // namespace rw
