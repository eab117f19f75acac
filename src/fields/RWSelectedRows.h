#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rw {

class CRWFieldsData;
class CRWStorage;

// Where the fields of a set of selected IDs were found: for each position, its record table and
// row, as a walk found them through the registry. A noted row serves while the registry is the one
// it was found in with the same count of changes (CRWStorage::Changes) and its table has kept its
// keys (CRWFieldsData::KeyResets); the first look after any change of the registry drops every row
// at once, so a walk after an edit that added, moved or removed fields finds each one again. The
// set drops them too when its positions move. So the many walks over an unchanged selection (a
// toolbar asking every command, a dialog filling every item) find each field once.
class RWSelectedRows {
public:
    struct Found {
        const std::shared_ptr<CRWFieldsData>* table = nullptr;
        int32_t row = -1;
    };

    // The row noted for the 1-based `position` while it serves; false otherwise.
    bool Find(const CRWStorage& registry, int32_t position, Found& found);
    // Notes where the field at `position` lies, with its kind.
    void Note(const CRWStorage& registry, int32_t position, const std::shared_ptr<CRWFieldsData>& table,
              int32_t row, int32_t fieldType);
    // Drops every row: the positions have moved.
    void Forget();
    // The kinds (bit 1 << RWFieldType) of the fields at positions 1..`count`, when each of them
    // has a row that serves; false otherwise.
    bool Kinds(const CRWStorage& registry, int32_t count, uint32_t& kinds);

private:
    // Drops every row when the registry is another one or has changed since they were noted.
    void Stamp(const CRWStorage& registry);
    bool Serves(uint32_t table) const;
    // The place in tables_ of the table of a row being noted.
    uint32_t TableIndex(const std::shared_ptr<CRWFieldsData>& table);

    struct Table {
        std::shared_ptr<CRWFieldsData> records;
        uint32_t keyResets = 0;  // the table's count when it was noted
    };
    struct Entry {
        uint32_t epoch = 0;  // the rows noted with another epoch are dropped
        uint32_t table = 0;  // in tables_
        int32_t row = -1;
    };

    std::vector<Entry> entries_;  // by position - 1
    std::vector<Table> tables_;   // the tables of this epoch's rows, in the order noted
    const CRWStorage* registry_ = nullptr;
    uint64_t changes_ = 0;
    uint32_t epoch_ = 1;
    int32_t noted_ = 0;   // positions noted in this epoch
    uint32_t kinds_ = 0;  // their kinds
};

}  // namespace rw
