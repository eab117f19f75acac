#pragma once

#include <cstdint>
#include <memory>

namespace rw {

class CRWDocumentObservers;

// Holds a document's notifications back for a compound edit and gives the lock back on every
// path, failure included. The edit's own notifications are dropped meanwhile; it sends one
// summary after Unlock — or, where it sends none, says so, and the lock then marks the document
// changed itself when a change notification was dropped while it was held.
class NotificationLock {
public:
    enum class Summary {
        Follows,  // the edit notifies what it changed once the lock is given back
        None      // the edit sends nothing after the lock
    };

    // Locks. Raises what the observer registry raises; nothing is locked then.
    explicit NotificationLock(CRWDocumentObservers& observers,
                              Summary summary = Summary::Follows);
    // Keeps the hub alive for the scope. Raises 91 for a null hub.
    explicit NotificationLock(std::shared_ptr<CRWDocumentObservers> observers,
                              Summary summary = Summary::Follows);
    // Unlocks unless Unlock did; a failure is reported, never raised.
    ~NotificationLock();
    NotificationLock(const NotificationLock&) = delete;
    NotificationLock& operator=(const NotificationLock&) = delete;

    // Gives the lock back now, so that the summary can follow. Raises what the registry raises;
    // the lock counts as given back either way. Later calls do nothing.
    void Unlock();

private:
    void Lock();
    // Whether the lock was still held; from now on it is not.
    bool Release();

    std::shared_ptr<CRWDocumentObservers> held_;
    CRWDocumentObservers& observers_;
    Summary summary_;
    int64_t droppedMark_ = 0;
    int32_t cookie_ = 0;
    bool locked_ = false;
};

}  // namespace rw
