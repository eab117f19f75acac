/*
 * Checks the mouse pointer component and the scope guard that shows an hourglass during work.
 * WaitPointer creates its pointer by class id, notes the pointer in force, sets the hourglass, and
 * restores the earlier one when its scope ends, also by an exception. RecordedPointer registers a
 * pointer over a store of its own, so a test can read the present value and each change that led
 * to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/desktop/CMousePointer.h"
#include "platform/desktop/WaitPointer.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

using ::testing::ElementsAre;

TEST(MousePointer, InstancesTheLibraryCreatesShareOnePointer) {
    auto first = CreateComponent<IMousePointer>(clsid::MousePointer);
    auto second = CreateComponent<IMousePointer>(clsid::MousePointer);
    // The shared pointer outlives this test, so its first value is kept and put back at the end.
    const int32_t before = first->Pointer();
    second->SetPointer(mousepointer::Hourglass);
    EXPECT_EQ(first->Pointer(), mousepointer::Hourglass);
    first->SetPointer(before);
    EXPECT_EQ(second->Pointer(), before);
}

// A pointer whose every change is recorded, registered for the scope.
struct RecordedPointer {
    explicit RecordedPointer(int32_t start) : store(std::make_shared<int32_t>(start)) {}
    CMousePointer::Store store;
    std::vector<int32_t> shown;
    // Must stay the last member: the factory uses store and shown, which are thus built before it
    // is registered and destroyed after it is gone.
    ScopedComponent component{clsid::MousePointer, [this] {
                                  return std::make_shared<CMousePointer>(store, [this](int32_t p) { shown.push_back(p); });
                              }};
};

TEST(WaitPointer, ShowsTheHourglassAndPutsBackThePointerInForceOnEveryPath) {
    RecordedPointer pointer(99);
    {
        WaitPointer wait;
        EXPECT_EQ(*pointer.store, mousepointer::Hourglass);
        {
            WaitPointer nested;  // an edit run from inside another keeps the outer wait
        }
        EXPECT_EQ(*pointer.store, mousepointer::Hourglass);
    }
    EXPECT_EQ(*pointer.store, 99);

    EXPECT_THROW(
        {
            WaitPointer wait;
            throw std::runtime_error("edit failed");
        },
        std::runtime_error);
    EXPECT_EQ(*pointer.store, 99);
    // Traced: the outer wait shows 11, the nested one shows 11 and puts back the 11 it found, and
    // the outer puts back 99. The throwing block adds 11 and 99.
    EXPECT_THAT(pointer.shown, ElementsAre(11, 11, 11, 99, 11, 99));
}

TEST(WaitPointer, WithoutAPointerComponentRaisesAndChangesNothing) {
    RecordedPointer pointer(99);
    {
        // Creation succeeds here, but the object is not a mouse pointer, which raises 430 before a
        // pointer is touched.
        struct NotAPointer : IUnknown {};
        ScopedComponent wrong{clsid::MousePointer, [] { return std::make_shared<NotAPointer>(); }};
        try {
            WaitPointer wait;
            FAIL() << "expected a raised error";
        } catch (const RWError& error) {
            EXPECT_EQ(error.Number(), 430);
        }
    }
    // The pointer registered before, in force again, was neither changed nor put back.
    EXPECT_EQ(*pointer.store, 99);
    EXPECT_TRUE(pointer.shown.empty());
    // A constructor that throws gets no destructor call, so the failed wait must have left nothing
    // behind for this one to trip over.
    WaitPointer wait;
    EXPECT_EQ(*pointer.store, mousepointer::Hourglass) << "a later wait is not taken for a nested one";
}

}  // namespace
}  // namespace rw
