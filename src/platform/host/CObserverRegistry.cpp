/*
 * Delivers events to the registered observers in ascending order of registration value, unless a
 * lock is held. Each Lock needs its own Unlock with the cookie it gave. An event fired while a
 * cookie is still out is dropped, not queued.
 */
#include "platform/host/CObserverRegistry.h"

#include <exception>
#include <vector>

#include "reportwriting/RWError.h"

namespace rw {

void CObserverRegistry::Lock(int32_t& cookie) {
    cookie = ++lastCookie_;
    locks_.insert(cookie);
}

void CObserverRegistry::Unlock(int32_t cookie) {
    if (locks_.erase(cookie) == 0) {
        throw RWError(errors::InvalidProcedureCall,
                      "Notification lock " + std::to_string(cookie) + " is not held",
                      "ObserverRegistry");
    }
}

void CObserverRegistry::Fire(const std::shared_ptr<IZEPObservable>& source,
                             const std::shared_ptr<IEvent>& event) {
    if (IsLocked()) return;
    // Observers may register or unregister while they are notified: those registered when the
    // event came are told, unless an earlier one unregistered them meanwhile.
    const std::vector<std::pair<int32_t, std::shared_ptr<IObserver>>> observers(observers_.begin(),
                                                                                observers_.end());
    std::exception_ptr failure;
    for (const auto& [registration, observer] : observers) {
        // The second test catches a registration value given to another observer during this loop.
        const auto still = observers_.find(registration);
        if (still == observers_.end() || still->second != observer) continue;
        try {
            observer->Notify(source, event);
        } catch (...) {
            // The first failure waits until the loop ends, so a throwing observer does not keep
            // the event from the rest; later failures are lost.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void CObserverRegistry::Register(const std::shared_ptr<IObserver>& observer, int32_t registration) {
    if (!observer) throw RWError::MissingObject("observer");
    // A value already in use gets the new observer in place of the old.
    observers_[registration] = observer;
}

}  // namespace rw
