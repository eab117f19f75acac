#include "fields/RWSelectedRows.h"

#include "core/CRWStorage.h"
#include "fields/CRWFieldsData.h"

namespace rw {

void RWSelectedRows::Stamp(const CRWStorage& registry) {
    if (&registry == registry_ && registry.Changes() == changes_) return;
    Forget();
    registry_ = &registry;
    changes_ = registry.Changes();
}

void RWSelectedRows::Forget() {
    // Older entries are told apart by their epoch, so dropping them is O(1) however many there are:
    // a walk that removes each field it visits changes the registry at every step.
    if (++epoch_ == 0) {
        entries_.clear();
        epoch_ = 1;
    }
    noted_ = 0;
    kinds_ = 0;
    tables_.clear();
}

bool RWSelectedRows::Serves(uint32_t table) const {
    return tables_[table].records->KeyResets() == tables_[table].keyResets;
}

uint32_t RWSelectedRows::TableIndex(const std::shared_ptr<CRWFieldsData>& table) {
    // Neighbours in a selection mostly share a strip; a table met again after another is simply
    // listed again, which keeps dropping the list as cheap as its length (no index of tables).
    if (tables_.empty() || tables_.back().records != table) tables_.push_back(Table{table, table->KeyResets()});
    return static_cast<uint32_t>(tables_.size() - 1);
}

bool RWSelectedRows::Find(const CRWStorage& registry, int32_t position, Found& found) {
    Stamp(registry);
    const auto at = static_cast<size_t>(position - 1);
    if (position < 1 || at >= entries_.size()) return false;
    const Entry& entry = entries_[at];
    if (entry.epoch != epoch_ || !Serves(entry.table)) return false;
    found.table = &tables_[entry.table].records;
    found.row = entry.row;
    return true;
}

void RWSelectedRows::Note(const CRWStorage& registry, int32_t position, const std::shared_ptr<CRWFieldsData>& table,
                          int32_t row, int32_t fieldType) {
    Stamp(registry);
    if (position < 1 || !table) return;
    const auto at = static_cast<size_t>(position - 1);
    if (at >= entries_.size()) entries_.resize(at + 1);
    uint32_t index = TableIndex(table);
    if (!Serves(index)) {
        // The table let its keys go since its first row was noted: those rows go with them.
        Forget();
        index = TableIndex(table);
    }
    Entry& entry = entries_[at];
    if (entry.epoch != epoch_) ++noted_;
    entry = Entry{epoch_, index, row};
    if (fieldType >= 0 && fieldType < 32) kinds_ |= 1U << static_cast<uint32_t>(fieldType);
}

bool RWSelectedRows::Kinds(const CRWStorage& registry, int32_t count, uint32_t& kinds) {
    Stamp(registry);
    if (noted_ != count) return false;
    for (uint32_t table = 0; table < tables_.size(); ++table) {
        if (!Serves(table)) return false;
    }
    kinds = kinds_;
    return true;
}

}  // namespace rw
