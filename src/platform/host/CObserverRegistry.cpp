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
    // Observers may register or unregister while they are notified.
    std::vector<std::shared_ptr<IObserver>> observers;
    observers.reserve(observers_.size());
    for (const auto& entry : observers_) observers.push_back(entry.second);
    std::exception_ptr failure;
    for (const auto& observer : observers) {
        try {
            observer->Notify(source, event);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void CObserverRegistry::Register(const std::shared_ptr<IObserver>& observer, int32_t registration) {
    if (!observer) throw RWError::MissingObject("observer");
    observers_[registration] = observer;
}

}  // namespace rw
