#pragma once

#include <string>
#include <thread>

#include "platform/com/ServiceCall.h"
#include "reportwriting/RWError.h"

namespace rw {

// A call made from a thread other than the one that made what it calls: refused with
// errors::WrongThread before anything is touched. It is never reported: the error reporter, like
// the document, belongs to the thread that made it.
class WrongThreadRefused : public RWError {
public:
    explicit WrongThreadRefused(std::string description) : RWError(errors::WrongThread, std::move(description)) {}
};

// The one entry check of every member of every object the library hands the host
// (docs/host-faces.md, "One door"). An object keeps the door of the thread that made it: a
// document's parts are made on the document's thread, inside its calls. Passing costs a read of a
// thread-local and a compare of thread ids, so every call pays it, a read as an edit.
class RWDoor {
public:
    RWDoor() noexcept : thread_(std::this_thread::get_id()) {}

    // Raises error 10 (ReentryRefused, naming the service) while a service the library waits on
    // runs on this thread, and errors::WrongThread (WrongThreadRefused) on any thread but the
    // one that made the object.
    void Pass() const {
        if (ServiceCall::Running()) ServiceCall::RefuseCallInside();
        if (std::this_thread::get_id() != thread_) RefuseThread();
    }
    // Whether `error` is one of the door's refusals, which tell the host its call was not taken.
    static bool Refusal(const RWError& error) {
        return error.Number() == errors::TemporarilyLocked || error.Number() == errors::WrongThread;
    }

private:
    [[noreturn]] static void RefuseThread();

    std::thread::id thread_;
};

}  // namespace rw
