/*
 * Checks how an observer registry delivers events: to whom, in what order, and what happens under
 * locks, removal and errors. A fixture registers two recording observers under cookies 1 and 2,
 * and each test fires events by number and then reads what each observer logged. Hooks on the
 * recorder let a test change the registry or throw in the middle of a delivery.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/host/CEvent.h"
#include "platform/host/CNameValueList.h"
#include "platform/host/CObserverRegistry.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

using testing::ElementsAre;

class RecordingObserver : public IObserver {
public:
    void Notify(const std::shared_ptr<IZEPObservable>&,
                const std::shared_ptr<IEvent>& event) override {
        // Logged before the hook and the throw, so an observer that fails still shows that the
        // event reached it.
        events.push_back(event->EventId());
        if (onNotify) onNotify();
        if (raises) throw RWError(77, "observer broke");
    }
    std::vector<int32_t> events;
    bool raises = false;
    std::function<void()> onNotify;
};

class ObserverRegistry : public ::testing::Test {
protected:
    ObserverRegistry() {
        // Both observers exist by now: default member initializers run before the constructor
        // body, though they are declared below it.
        registry.Register(first, 1);
        registry.Register(second, 2);
    }
    void Fire(int32_t id) { registry.Fire(nullptr, std::make_shared<CEvent>(id, nullptr)); }

    CObserverRegistry registry;
    std::shared_ptr<RecordingObserver> first = std::make_shared<RecordingObserver>();
    std::shared_ptr<RecordingObserver> second = std::make_shared<RecordingObserver>();
};

TEST_F(ObserverRegistry, FireReachesEveryObserverWithTheEvent) {
    auto params = std::make_shared<CNameValueList>();
    params->Add("LayoutID", "R5");
    std::shared_ptr<IEvent> received;
    struct Keeper : IObserver {
        std::shared_ptr<IEvent>& into;
        explicit Keeper(std::shared_ptr<IEvent>& target) : into(target) {}
        void Notify(const std::shared_ptr<IZEPObservable>&,
                    const std::shared_ptr<IEvent>& e) override {
            into = e;
        }
    };
    registry.Register(std::make_shared<Keeper>(received), 3);
    registry.Fire(nullptr, std::make_shared<CEvent>(5, params));
    EXPECT_THAT(first->events, ElementsAre(5));
    EXPECT_THAT(second->events, ElementsAre(5));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->Params()->Item("LayoutID"), Variant("R5"));
}

TEST_F(ObserverRegistry, LocksNestAndEventsFiredWhileLockedAreDropped) {
    int32_t a = 0, b = 0;
    // Lock writes the cookie through its reference argument, and Unlock needs that same value
    // back.
    registry.Lock(a);
    registry.Lock(b);
    EXPECT_NE(a, b);
    registry.Unlock(b);
    EXPECT_TRUE(registry.IsLocked());  // A still holds it
    Fire(1);
    registry.Unlock(a);
    EXPECT_FALSE(registry.IsLocked());
    Fire(2);
    EXPECT_THAT(first->events, ElementsAre(2));  // 1 was dropped, not queued
}

TEST_F(ObserverRegistry, UnlockingACookieNotHeldIsRefused) {
    int32_t a = 0;
    registry.Lock(a);
    registry.Unlock(a);
    // The second Unlock with the same cookie throws and leaves the registry unlocked.
    EXPECT_THROW(registry.Unlock(a), RWError);
    EXPECT_FALSE(registry.IsLocked());
}

TEST_F(ObserverRegistry, UnregisteredObserversHearNothingMore) {
    registry.Unregister(1);
    registry.Unregister(99);  // unknown: ignored
    Fire(4);
    EXPECT_TRUE(first->events.empty());
    EXPECT_THAT(second->events, ElementsAre(4));
    EXPECT_THROW(registry.Register(nullptr, 5), RWError);
}

TEST_F(ObserverRegistry, AnObserverUnregisteredDuringAnEventIsNotToldOfIt) {
    // Relies on first being told before second: in the other order, second would already have
    // logged 4 when the hook removes it.
    first->onNotify = [&] { registry.Unregister(2); };  // a view closing on the event
    Fire(4);
    EXPECT_THAT(first->events, ElementsAre(4));
    EXPECT_TRUE(second->events.empty());
}

TEST_F(ObserverRegistry, AFailingObserverDoesNotKeepTheEventFromTheOthers) {
    first->raises = true;
    // The error reaches the caller of Fire, yet second has logged 8, so delivery goes on past the
    // throw.
    EXPECT_THROW(Fire(8), RWError);
    EXPECT_THAT(second->events, ElementsAre(8));
}

}  // namespace
}  // namespace rw
