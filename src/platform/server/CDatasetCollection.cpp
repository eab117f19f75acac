#include "platform/server/CDatasetCollection.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IDatasetDefinition> CDatasetCollection::Item(int32_t position) const {
    return entries_[CheckPosition(position, entries_.size(), "The dataset list")];
}

std::shared_ptr<IDatasetDefinition> CDatasetCollection::Default() const {
    return defaultPosition_ == 0 ? nullptr : Item(defaultPosition_);
}

void CDatasetCollection::Add(std::shared_ptr<IServerObject> report, bool makeDefault) {
    entries_.push_back(std::make_shared<CDatasetDefinition>(std::move(report)));
    if (makeDefault) defaultPosition_ = Count();
}

void CDatasetCollection::SetDefaultPosition(int32_t position) {
    if (position != 0) CheckPosition(position, entries_.size(), "The dataset list");
    defaultPosition_ = position;
}

}  // namespace rw::server
