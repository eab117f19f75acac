#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// What a run of edits holds back to its end instead of doing after each edit: the rebuilds the
// edits owe (one per key, however many edits owe it) and the notifications that must follow them,
// in the order the edits would have sent them. A run of n edits then rebuilds once, not n times,
// and the host hears of each edit only once everything it may read is whole again.
class HeldWork {
public:
    using Rebuild = std::function<RWStatus(ErrorInfoPtr& errorInfo)>;
    using Notification = std::function<void()>;

    // Owes `rebuild` under `key`; a key already owed keeps its first rebuild.
    void OweRebuild(const std::string& key, Rebuild rebuild);
    void Notify(Notification notification);
    // Enters `key` (an object the held work is about) in the run; false when the run already holds
    // work for it. An edit of an object the run holds work for settles the run first, so that the
    // host hears of what the earlier edit did while it stands (a level put back, then removed
    // again within one step).
    bool Claim(const std::string& key) { return claimed_.insert(key).second; }
    bool Empty() const { return rebuilds_.empty() && notifications_.empty(); }
    // Runs every rebuild owed, then every notification, in the order held, and holds nothing
    // afterwards (what they hold meanwhile waits for the next Settle). Status 3 with the first
    // failed rebuild's error information; the later rebuilds and every notification still run.
    // Raises what a notification raises; the ones after it are then dropped.
    RWStatus Settle(ErrorInfoPtr& errorInfo);

private:
    std::vector<std::pair<std::string, Rebuild>> rebuilds_;
    std::vector<Notification> notifications_;
    std::unordered_set<std::string> claimed_;
};

}  // namespace rw
