/*
 * Exercises two scope guards around edits: one keeps notifications from the observers while it
 * lives, the other gathers logged changes into one undo step. Tests change a box's width, or send
 * a notification straight to the hub, inside a guard's scope. They then compare what was heard,
 * what the manager was pushed and whether the document is dirty. Inner braces matter throughout,
 * because a guard does its closing work in its destructor, which must run before the checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/ErrorOf.h"
#include "support/TrackedDocument.h"
#include "tracking/NotificationLock.h"
#include "tracking/UndoGroup.h"

namespace rw {
namespace {

using testing::IsEmpty;
using Summary = NotificationLock::Summary;

class TrackingGuards : public test::TrackedDocument {
protected:
    // Undo reaches the box through this map, so it must be entered under its ID before a test
    // replays anything.
    TrackingGuards() { replay->boxes[box.ID()] = &box; }

    // Sends a notification without going through the box, so no command is logged; errorInfo and
    // status exist only to satisfy the call and are not checked afterwards.
    void Notify(const std::function<void(CRWDocumentObservers&, ErrorInfoPtr&, RWStatus&)>& send) {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        send(Observers(), errorInfo, status);
    }

    test::TestBox box{*document, "R5"};
};

TEST_F(TrackingGuards, ALockIsGivenBackOnEveryPath) {
    EXPECT_EQ(test::ErrorOf([&] {
                  NotificationLock lock(document->Observers());
                  box.SetWidth(20);
                  throw RWError(1001, "the edit broke");
              }),
              1001);
    EXPECT_THAT(Heard(), IsEmpty());
    // This change is heard, so unwinding did release the lock; the total of one also shows that
    // the dropped change to 20 was not sent late.
    box.SetWidth(30);
    EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(TrackingGuards, TheSummaryFollowsAnEarlyUnlock) {
    {
        NotificationLock lock(Observers());
        box.SetWidth(20);
        box.SetWidth(30);
        lock.Unlock();
        Notify([](auto& hub, auto& e, auto& s) { hub.OnChangeFieldProp(214, "R5", e, s); });
        lock.Unlock();  // once given back, it stays given back
    }
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].id, 9);
    // One command for width 20 and one for 30; the direct notification adds none.
    EXPECT_EQ(services->manager->pushed.size(), 2u);  // locking notifications does not stop logging
}

// An edit that sends no summary after its lock marks the document itself, and only when it
// changed something; any other dropped notification leaves the flag alone.
TEST_F(TrackingGuards, AnEditWithoutASummaryMarksTheDocumentWhenItDroppedAChange) {
    struct Case {
        const char* what;
        Summary summary;
        std::function<void()> edit;
        bool dirty;
    };
    // The width row adds 1 to the current value because setting an equal width would be no change
    // and would drop nothing.
    const Case cases[] = {
        {"a change, no summary", Summary::None,
         [&] { Notify([](auto& hub, auto& e, auto& s) { hub.OnRemoveField("R5", e, s); }); },
         true},
        {"a property, no summary", Summary::None, [&] { box.SetWidth(box.Width() + 1); }, true},
        {"a selection only", Summary::None,
         [&] { Notify([](auto& hub, auto& e, auto& s) { hub.OnChangeSelection(e, s); }); },
         false},
        {"nothing", Summary::None, [] {}, false},
        {"a change, summary to follow", Summary::Follows,
         [&] { Notify([](auto& hub, auto& e, auto& s) { hub.OnRemoveField("R5", e, s); }); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rows may have left the flag set, which would hide a row that fails to mark the
        // document.
        document->SetIsDirty(false);
        {
            NotificationLock lock(document->Observers(), c.summary);
            c.edit();
            EXPECT_FALSE(document->IsDirty());  // nothing is marked while the lock is held
        }
        EXPECT_EQ(document->IsDirty(), c.dirty);
        EXPECT_THAT(Heard(), IsEmpty());
    }
}

TEST_F(TrackingGuards, AnInnerEditWithoutASummaryMarksTheDocumentInsideAnOuterLock) {
    NotificationLock outer(Observers());
    {
        // The inner lock answers for the change dropped in its own scope, so its end marks the
        // document even though the outer lock still holds.
        NotificationLock inner(Observers(), Summary::None);
        Notify([](auto& hub, auto& e, auto& s) { hub.OnRemoveSubsection("R4", e, s); });
    }
    EXPECT_TRUE(document->IsDirty());
    Notify([](auto& hub, auto& e, auto& s) { hub.OnModifySections(e, s); });
    EXPECT_THAT(Heard(), IsEmpty());  // the outer lock still holds
}

TEST_F(TrackingGuards, ALockThatCannotBeTakenRaisesAndHoldsNothing) {
    services->registry->lockRaises = true;
    EXPECT_EQ(test::ErrorOf([&] { NotificationLock lock(Observers()); }), 1003);
    EXPECT_FALSE(services->registry->IsLocked());
    EXPECT_THAT(reporter->Records(), IsEmpty());  // the edit that failed reports it, once
    // A missing hub is refused at construction with an error, not treated as a lock that does
    // nothing.
    EXPECT_EQ(test::ErrorOf([] { NotificationLock lock(std::shared_ptr<CRWDocumentObservers>{}); }),
              errors::ObjectRequired);
}

TEST_F(TrackingGuards, AnUndoGroupMakesOneStepAndClosesOnFailureToo) {
    {
        UndoGroup group(document->UndoStack(), "Resize");
        box.SetWidth(20);
        box.SetWidth(30);
        // The caption given on closing replaces the "Resize" given on opening.
        group.Close("Resize twice");
    }
    ASSERT_EQ(UndoLog().UndoCount(), 1);
    auto steps = UndoLog().GetUndoIterator();
    ASSERT_TRUE(steps->MoveNext());
    EXPECT_EQ(QueryInterface<IUndoStep>(steps->Current())->Caption(), "Resize twice");

    EXPECT_EQ(test::ErrorOf([&] {
                  UndoGroup group(UndoLog(), "Resize");
                  box.SetWidth(40);
                  throw RWError(1001, "the edit broke");
              }),
              1001);
    EXPECT_EQ(UndoLog().UndoCount(), 2);  // closed, so the change is its own step
    box.SetWidth(50);
    EXPECT_EQ(UndoLog().UndoCount(), 3);  // and nothing is left open to swallow later changes
    // Three steps cover four changes: 50 to 40, 40 to 30, then the first group takes 30 back to 10
    // in one go.
    UndoLog().Undo(3);
    EXPECT_EQ(box.Width(), 10);
}

TEST_F(TrackingGuards, AGroupClosedElsewhereIsReportedWhenTheGuardEnds) {
    {
        UndoGroup outer(UndoLog(), "Outer");
        // Guards end in reverse order, so inner goes first and tries to stop a group already
        // closed. The failure goes to the reporter instead of leaving the destructor, and outer,
        // closed by hand, adds no second record.
        UndoGroup inner(UndoLog(), "Inner");
        outer.Close();  // closes the inner group with it
    }
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].className, "CRWUndoStack");
    EXPECT_EQ(reporter->Records()[0].procedureName, "StopRecording");
}

}  // namespace
}  // namespace rw
