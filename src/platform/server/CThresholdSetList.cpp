/*
 * Copies threshold sets, numbers them as they are added, and makes a slot's list when it is first
 * asked for. Get hands out the slot's own list, so sets added through it are seen by the slot as
 * well.
 */
#include "platform/server/CThresholdSetList.h"

#include <string>

#include "platform/server/ServerCommon.h"

namespace rw::server {

// The set's format is embedded in it, as a field's is in the field; it needs no server to be read.
CThresholdSet::CThresholdSet(int32_t index)
    : index_(index), format_(std::make_shared<CFormatObject>(std::weak_ptr<CServer>(), std::string())) {}

void CThresholdSet::CopyFrom(const std::shared_ptr<IThresholdSet>& source) {
    const auto own = OwnObject<CThresholdSet>(source, "threshold set");
    if (own.get() == this) return;
    if (const CPropertySets* sets = own->format_->ExistingSets()) format_->Sets()->CopyFrom(*sets);
    // The index is not taken over: it tells this set's place in its own list.
    enabled_ = own->enabled_;
}

std::shared_ptr<IThresholdSet> CThresholdSetList::Item(int32_t position) const {
    return sets_[CheckPosition(position, sets_.size(), "threshold set")];
}

std::shared_ptr<IThresholdSet> CThresholdSetList::Add(int32_t) {
    // Counted before the push, so numbers start at 1: a set added to a list of two gets 3.
    auto set = std::make_shared<CThresholdSet>(Count() + 1);
    sets_.push_back(set);
    return set;
}

std::shared_ptr<IThresholdSetList> CThresholdSetSlot::Get() {
    if (!list_) list_ = std::make_shared<CThresholdSetList>();
    return list_;
}

void CThresholdSetSlot::Set(const std::shared_ptr<IThresholdSetList>& list) {
    list_ = OwnObject<CThresholdSetList>(list, "threshold-set list");
}

}  // namespace rw::server
