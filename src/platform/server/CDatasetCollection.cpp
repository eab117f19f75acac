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

std::optional<std::size_t> CDatasetCollection::IndexOf(std::string_view reportId) const {
    const ReportEntries* entries = byReport_.Find(reportId);
    if (!entries) return std::nullopt;
    std::optional<std::size_t> first = entries_.IndexOf(*entries->first);
    for (const CDatasetDefinition* other : entries->more) {
        const auto index = entries_.IndexOf(*other);
        if (index && (!first || *index < *first)) first = index;
    }
    return first;
}

bool CDatasetCollection::AppendUnlessHeld(std::shared_ptr<CDatasetDefinition>&& entry, std::size_t hash) {
    if (!byReport_.InsertHashed(entry->ReportID(), hash, ReportEntries{entry.get(), {}}).second) return false;
    Place(entries_.Size(), std::move(entry));
    return true;
}

void CDatasetCollection::Insert(std::size_t index, std::shared_ptr<CDatasetDefinition> entry) {
    if (entry->HasReport()) {
        const auto [entries, added] = byReport_.Insert(entry->ReportID(), ReportEntries{entry.get(), {}});
        if (!added) entries->more.push_back(entry.get());
    }
    Place(index, std::move(entry));
}

void CDatasetCollection::Place(std::size_t index, std::shared_ptr<CDatasetDefinition>&& entry) {
    // The index answers whether the entry goes in at all, so it takes the entry first; a list
    // that cannot take it (out of memory) has the index forget it again, and the entry stays
    // with the caller.
    const CDatasetDefinition& placed = *entry;
    try {
        entries_.Insert(index, std::move(entry));
    } catch (...) {
        Forget(placed);
        throw;
    }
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
    if (!entry.HasReport()) return;
    ReportEntries* entries = byReport_.Find(entry.ReportID());
    if (!entries) return;
    if (entries->first != &entry) {
        std::erase(entries->more, &entry);
        return;
    }
    // The index keys the report by this entry's own ID: the next entry's takes its place. Nothing
    // here allocates (the list of the others moves, the index has the room it just freed), as
    // RemoveAt calls it once the entry has left the list, where a failure could not be undone.
    ReportEntries rest;
    if (!entries->more.empty()) {
        rest.more = std::move(entries->more);
        rest.first = rest.more.front();
        rest.more.erase(rest.more.begin());
    }
    byReport_.Erase(entry.ReportID());
    if (rest.first) byReport_.Insert(rest.first->ReportID(), std::move(rest));
}

}  // namespace rw::server
