#include "platform/server/CDatasetCollection.h"

#include <algorithm>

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

std::optional<std::size_t> CDatasetCollection::IndexOf(const std::string& reportId) const {
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index]->Report() && entries_[index]->Report()->ID() == reportId) return index;
    }
    return std::nullopt;
}

void CDatasetCollection::Insert(std::size_t index, std::shared_ptr<CDatasetDefinition> entry) {
    index = std::min(index, entries_.size());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
    if (defaultPosition_ > static_cast<int32_t>(index)) ++defaultPosition_;
}

std::shared_ptr<CDatasetDefinition> CDatasetCollection::RemoveAt(std::size_t index) {
    auto entry = entries_.at(index);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    const auto position = static_cast<int32_t>(index) + 1;
    if (defaultPosition_ == position) {
        defaultPosition_ = 0;
    } else if (defaultPosition_ > position) {
        --defaultPosition_;
    }
    return entry;
}

void CDatasetCollection::SetDefaultPosition(int32_t position) {
    if (position != 0) CheckPosition(position, entries_.size(), "The dataset list");
    defaultPosition_ = position;
}

}  // namespace rw::server
