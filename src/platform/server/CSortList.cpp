#include "platform/server/CSortList.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<ISortSource> CSortList::Item(int32_t position) const {
    return entries_[CheckPosition(position, entries_.size(), "The sort list")];
}

std::shared_ptr<ISortSource> CSortList::Add(int32_t sortType, int32_t) { return Append(sortType); }

std::shared_ptr<CSortEntry> CSortList::Append(int32_t sortType) {
    entries_.push_back(std::make_shared<CSortEntry>(sortType));
    return entries_.back();
}

}  // namespace rw::server
