#include "tracking/NotificationLock.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "tracking/CRWDocumentObservers.h"

namespace rw {

NotificationLock::NotificationLock(CRWDocumentObservers& observers, Summary summary)
    : observers_(observers), summary_(summary) {
    Lock();
}

NotificationLock::NotificationLock(std::shared_ptr<CRWDocumentObservers> observers,
                                   Summary summary)
    : held_(std::move(observers)), observers_(*RWRequire(held_, "notification hub")),
      summary_(summary) {
    Lock();
}

void NotificationLock::Lock() {
    droppedMark_ = observers_.DroppedChanges();
    cookie_ = observers_.Lock();
    locked_ = true;
}

// The document is marked before the lock goes back, so that a failing unlock cannot lose it.
bool NotificationLock::Release() {
    if (!locked_) return false;
    locked_ = false;
    if (summary_ == Summary::None) observers_.MarkDirtyAfterDroppedChanges(droppedMark_);
    return true;
}

// The hub reports a failure itself; a destructor must not throw even if the reporter fails.
NotificationLock::~NotificationLock() {
    if (!Release()) return;
    TrapSilently(0, [&] {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        observers_.UnlockNotifications(cookie_, errorInfo, status);
        return 0;
    });
}

void NotificationLock::Unlock() {
    if (Release()) observers_.Unlock(cookie_);
}

}  // namespace rw
