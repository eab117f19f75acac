#include "platform/server/CDatasetCollection.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IDatasetDefinition> CDatasetCollection::Item(int32_t position) const {
    return entries_.At(CheckPosition(position, entries_.Size(), "The dataset list"));
}

std::shared_ptr<IDatasetDefinition> CDatasetCollection::Default() const { return default_; }

void CDatasetCollection::Add(std::shared_ptr<IServerObject> report, bool makeDefault) {
    Insert(entries_.Size(), std::make_shared<CDatasetDefinition>(std::move(report)));
    if (makeDefault) default_ = entries_.At(entries_.Size() - 1);
}

std::optional<std::size_t> CDatasetCollection::IndexOf(const std::string& reportId) const {
    std::optional<std::size_t> first;
    const auto [begin, end] = byReport_.equal_range(reportId);
    for (auto found = begin; found != end; ++found) {
        const auto index = entries_.IndexOf(*found->second);
        if (index && (!first || *index < *first)) first = index;
    }
    return first;
}

void CDatasetCollection::Insert(std::size_t index, std::shared_ptr<CDatasetDefinition> entry) {
    if (entry->Report()) byReport_.emplace(entry->Report()->ID(), entry.get());
    entries_.Insert(index, std::move(entry));
}

std::shared_ptr<CDatasetDefinition> CDatasetCollection::RemoveAt(std::size_t index) {
    auto entry = entries_.RemoveAt(index);
    Forget(*entry);
    if (entry == default_) default_ = nullptr;
    return entry;
}

int32_t CDatasetCollection::DefaultPosition() const {
    const auto index = default_ ? entries_.IndexOf(*default_) : std::nullopt;
    return index ? static_cast<int32_t>(*index) + 1 : 0;
}

void CDatasetCollection::SetDefaultPosition(int32_t position) {
    default_ = position == 0 ? nullptr
                             : entries_.At(CheckPosition(position, entries_.Size(), "The dataset list"));
}

void CDatasetCollection::Forget(const CDatasetDefinition& entry) {
    if (!entry.Report()) return;
    const auto [begin, end] = byReport_.equal_range(entry.Report()->ID());
    for (auto found = begin; found != end; ++found) {
        if (found->second == &entry) {
            byReport_.erase(found);
            return;
        }
    }
}

}  // namespace rw::server
