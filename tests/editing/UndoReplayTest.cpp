#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing/SelectionFixture.h"
#include "tracking/RecordingPaused.h"

namespace rw {
namespace {

// A loaded document whose edits are undone and redone by the library's own replay through the
// default undo manager.
class UndoReplay : public test::Selecting {
protected:
    CRWUndoStack& UndoLog() { return *document->UndoStack(); }
    std::string Current() { return document->Selection()->CurrentLayout()->ID(); }
    // A second layout, made while recording is paused so that only the switch is a step.
    std::shared_ptr<CRWLayout> AddSecondLayout() {
        std::shared_ptr<CRWLayout> second;
        RecordingPaused quiet(UndoLog());
        document->Layouts()->AddLayout("", second, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return second;
    }
};

TEST_F(UndoReplay, ALayoutSwitchIsUndoneAndRedone) {
    const auto second = AddSecondLayout();
    ASSERT_TRUE(second);
    document->Selection()->SetCurrentLayout(layout);
    const int32_t steps = UndoLog().UndoCount();
    document->Selection()->SetCurrentLayout(second);
    ASSERT_EQ(UndoLog().UndoCount(), steps + 1);
    UndoLog().Undo(1);
    EXPECT_EQ(Current(), layout->ID());
    EXPECT_EQ(UndoLog().UndoCount(), steps);
    UndoLog().Redo(1);
    EXPECT_EQ(Current(), second->ID());
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(UndoReplay, UndoingASwitchFromALayoutRemovedSinceChangesNothing) {
    const auto second = AddSecondLayout();
    ASSERT_TRUE(second);
    document->Selection()->SetCurrentLayout(layout);
    document->Selection()->SetCurrentLayout(second);
    {
        RecordingPaused quiet(UndoLog());
        document->Layouts()->Remove(layout->ID(), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    ASSERT_EQ(Current(), second->ID());
    const int32_t steps = UndoLog().UndoCount();
    UndoLog().Undo(1);
    EXPECT_EQ(Current(), second->ID());
    EXPECT_EQ(UndoLog().UndoCount(), steps - 1);
    EXPECT_TRUE(reporter->Records().empty());
}

}  // namespace
}  // namespace rw
