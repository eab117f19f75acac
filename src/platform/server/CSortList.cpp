/*
 * Changes the list only after its present entries are held, so that they can be put back;
 * positions are checked before use.
 */
#include "platform/server/CSortList.h"

#include "platform/server/InPlaceWrites.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<ISortSource> CSortList::Item(int32_t position) const {
    return entries_[CheckPosition(position, entries_.size(), "The sort list")];
}

void CSortList::Clear() {
    HoldAsItStands();
    entries_.clear();
}

std::shared_ptr<ISortSource> CSortList::Add(int32_t sortType, int32_t) {
    HoldAsItStands();
    return Append(sortType);
}

// Copies the pointers, not the entries, and needs the list owned by a shared_ptr, which the
// callback keeps alive.
void CSortList::HoldAsItStands() {
    InPlaceWrites::HoldOnce(heldEra_, [this] {
        return InPlaceWrites::TakeBack([list = shared_from_this(), was = entries_] { list->entries_ = was; });
    });
}

// Holds nothing itself; Add does so first.
std::shared_ptr<CSortEntry> CSortList::Append(int32_t sortType) {
    entries_.push_back(std::make_shared<CSortEntry>(sortType));
    return entries_.back();
}

}  // namespace rw::server
