#include "tracking/HeldWork.h"

#include <algorithm>

namespace rw {

// A run owes few distinct rebuilds (one per layout it touches), so a scan finds a key owed.
void HeldWork::OweRebuild(const std::string& key, Rebuild rebuild) {
    const auto owed = std::find_if(rebuilds_.begin(), rebuilds_.end(), [&](const auto& entry) { return entry.first == key; });
    if (owed == rebuilds_.end()) rebuilds_.emplace_back(key, std::move(rebuild));
}

void HeldWork::Notify(Notification notification) { notifications_.push_back(std::move(notification)); }

RWStatus HeldWork::Settle(ErrorInfoPtr& errorInfo) {
    // Taken out first: a rebuild or a notification may hold work of its own meanwhile.
    const auto rebuilds = std::exchange(rebuilds_, {});
    const auto notifications = std::exchange(notifications_, {});
    claimed_.clear();
    RWStatus result = RWStatus::Done;
    for (const auto& [key, rebuild] : rebuilds) {
        ErrorInfoPtr failure;
        if (rebuild(failure) != RWStatus::Failed || result == RWStatus::Failed) continue;
        result = RWStatus::Failed;
        errorInfo = failure;
    }
    for (const auto& notification : notifications) notification();
    return result;
}

}  // namespace rw
