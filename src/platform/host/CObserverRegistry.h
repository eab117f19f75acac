#pragma once

#include <map>
#include <memory>
#include <unordered_set>

#include "reportwriting/IObserverRegistry.h"

namespace rw {

// The default observer registry: observers by registration value, and the cookies of the locks
// that have not come back yet.
class CObserverRegistry : public IObserverRegistry {
public:
    bool IsLocked() override { return !locks_.empty(); }
    void Lock(int32_t& cookie) override;
    void Unlock(int32_t cookie) override;
    void Fire(const std::shared_ptr<IZEPObservable>& source,
              const std::shared_ptr<IEvent>& event) override;
    void Register(const std::shared_ptr<IObserver>& observer, int32_t registration) override;
    void Unregister(int32_t registration) override { observers_.erase(registration); }

private:
    std::map<int32_t, std::shared_ptr<IObserver>> observers_;
    std::unordered_set<int32_t> locks_;
    int32_t lastCookie_ = 0;
};

}  // namespace rw
