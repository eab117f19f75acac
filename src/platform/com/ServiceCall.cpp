/*
 * Keeps two marks per thread: the service being called and whether the user is being asked. Each
 * guard sets its mark on construction and restores the previous value on destruction, so guards
 * must end in reverse order of creation.
 */
#include "platform/com/ServiceCall.h"

namespace rw {

namespace {
thread_local const char* running = nullptr;
thread_local bool asking = false;
}  // namespace

// Only the pointer is kept, so the name must outlive the scope.
ServiceCall::ServiceCall(const char* service) noexcept : outer_(std::exchange(running, service)) {}

ServiceCall::~ServiceCall() { running = outer_; }

const char* ServiceCall::Running() noexcept { return running; }

void ServiceCall::RefuseCallInside() {
    if (!running) return;
    throw ReentryRefused(std::string("The document takes no call from inside ") + running +
                         ", which the library is waiting on in a call of its own; ask again once that call has "
                         "returned.");
}

AskingTheUser::AskingTheUser() noexcept : outer_(std::exchange(asking, true)) {}

AskingTheUser::~AskingTheUser() { asking = outer_; }

bool AskingTheUser::Now() noexcept { return asking; }

// Clears both marks, so RefuseCallInside lets calls through until the destructor restores them.
NoServiceRunning::NoServiceRunning() noexcept
    : running_(std::exchange(running, nullptr)), asking_(std::exchange(asking, false)) {}

NoServiceRunning::~NoServiceRunning() {
    running = running_;
    asking = asking_;
}

}  // namespace rw
