#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/INameValueList.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPObservable.h"

namespace rw {

// One notification: its event id and its named parameters (null for events without any).
class IEvent : public virtual IUnknown {
public:
    virtual int32_t EventId() = 0;
    virtual std::shared_ptr<INameValueList> Params() = 0;
};

// What the host registers on a document to hear of its changes.
class IObserver : public virtual IUnknown {
public:
    virtual void Notify(const std::shared_ptr<IZEPObservable>& source,
                        const std::shared_ptr<IEvent>& event) = 0;
};

// The observers of one document and whether their notifications are held back.
class IObserverRegistry : public virtual IUnknown {
public:
    // True from a Lock until every cookie handed out has come back through Unlock.
    virtual bool IsLocked() = 0;
    // Locks nest: each Lock hands out its own cookie.
    virtual void Lock(int32_t& cookie) = 0;
    // Raises 5, and changes nothing, for a cookie that is not outstanding.
    virtual void Unlock(int32_t cookie) = 0;
    // Delivers `event` to every observer before returning; while locked the event is dropped.
    // An observer that fails does not keep the event from the others; the first failure is
    // raised once all have been served.
    virtual void Fire(const std::shared_ptr<IZEPObservable>& source,
                      const std::shared_ptr<IEvent>& event) = 0;
    // A second registration under the same value replaces the first. Raises 91 for a null observer.
    virtual void Register(const std::shared_ptr<IObserver>& observer, int32_t registration) = 0;
    // An unknown value is ignored.
    virtual void Unregister(int32_t registration) = 0;
};

}  // namespace rw
