/*
 * Checks the order in which HeldWork runs what it was given. OweRebuild and Notify only store
 * work; Settle runs the rebuilds first and the notifications after them, then answers whether a
 * rebuild failed. The stored callbacks append to `done`, which serves as the log the tests
 * compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportwriting/ErrorInfo.h"
#include "tracking/HeldWork.h"

namespace rw {
namespace {

// What the rebuilds and notifications did, in order.
class Held : public ::testing::Test {
protected:
    // Makes a rebuild that logs its name and answers `outcome`. A failing one puts its name in the
    // error description, which tells the failures apart.
    HeldWork::Rebuild Rebuild(const std::string& name, RWStatus outcome = RWStatus::Done) {
        return [this, name, outcome](ErrorInfoPtr& errorInfo) {
            done.push_back("rebuild " + name);
            if (outcome == RWStatus::Failed) errorInfo = std::make_shared<ErrorInfo>(5, name, "test");
            return outcome;
        };
    }
    HeldWork::Notification Notification(const std::string& name) {
        return [this, name] { done.push_back("notify " + name); };
    }

    HeldWork held;
    std::vector<std::string> done;
    ErrorInfoPtr errorInfo;
};

TEST_F(Held, EachKeyIsRebuiltOnceBeforeTheNotificationsInTheirOrder) {
    held.Notify(Notification("first"));
    held.OweRebuild("R5", Rebuild("R5"));
    held.OweRebuild("R9", Rebuild("R9"));
    // The key "R5" is already owed, so the first callback and its place are kept and "R5 again"
    // never runs.
    held.OweRebuild("R5", Rebuild("R5 again"));
    held.Notify(Notification("second"));
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(held.Settle(errorInfo), RWStatus::Done);
    EXPECT_EQ(done, (std::vector<std::string>{"rebuild R5", "rebuild R9", "notify first", "notify second"}));
    EXPECT_TRUE(held.Empty());
    done.clear();
    EXPECT_EQ(held.Settle(errorInfo), RWStatus::Done);
    EXPECT_TRUE(done.empty());
}

TEST_F(Held, AFailedRebuildIsAnsweredAndTheRestStillRuns) {
    held.OweRebuild("R5", Rebuild("R5", RWStatus::Failed));
    held.OweRebuild("R7", Rebuild("R7", RWStatus::Failed));
    held.OweRebuild("R9", Rebuild("R9"));
    held.Notify(Notification("removal"));
    EXPECT_EQ(held.Settle(errorInfo), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    // R5 and R7 both fail; the error of the first is the one answered, and R7's does not replace
    // it.
    EXPECT_EQ(errorInfo->Description(), "R5");
    EXPECT_EQ(done, (std::vector<std::string>{"rebuild R5", "rebuild R7", "rebuild R9", "notify removal"}));
}

// A notification that holds more (an edit made by the host it reaches) leaves that for the next
// settling, not lost and not run twice.
TEST_F(Held, WhatANotificationHoldsWaitsForTheNextSettling) {
    held.Notify([this] {
        done.push_back("notify outer");
        // Adds to the same HeldWork while Settle is running its notifications, so "inner" must not
        // run in this pass.
        held.Notify(Notification("inner"));
    });
    held.Settle(errorInfo);
    EXPECT_EQ(done, std::vector<std::string>{"notify outer"});
    held.Settle(errorInfo);
    EXPECT_EQ(done, (std::vector<std::string>{"notify outer", "notify inner"}));
}

}  // namespace
}  // namespace rw
