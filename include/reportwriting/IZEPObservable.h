#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"

namespace rw {

class IObserver;

// A document as a source of change notifications.
class IZEPObservable : public virtual IUnknown {
public:
    // True when `other` is this very object (identity, not equal IDs).
    virtual bool Equals(const UnknownPtr& other) = 0;
    // `registration` identifies the observer for Unregister; the library passes it on unchanged.
    virtual void Register(const std::shared_ptr<IObserver>& observer, int32_t registration) = 0;
    virtual void Unregister(int32_t registration) = 0;
};

}  // namespace rw
