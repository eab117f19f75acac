#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fields/RWFieldHandleSet.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWFieldsData;
class IRWFieldContainer;

// Walks every field inside a container, depth first: each level from the back to the front, a
// panel stack before its panels and a panel before its fields. The IDs are taken once, when the
// iterator is made; fields added later are not visited. Current is the field as IRWField, a field
// kept as a record coming as a handle re-pointed at the next field of its kind. Each field's
// record table and row are noted as the walk meets them and used while the registry has not
// changed since; after any change each field is found through the registry again.
class CRWFieldContainerIterator : public IZEPIterator {
public:
    // Collects the IDs of everything inside `container`. Status 3 with `errorInfo` for a null
    // container or when a level cannot be walked; the iterator must not be used then.
    void Initialize(CRWDocument& document, const std::shared_ptr<IRWFieldContainer>& container,
                    ErrorInfoPtr& errorInfo, RWStatus& status);
    // The field at the position. Raises 9 outside 1..count, and the registry's failure (91) for an
    // ID no longer a field of a container.
    UnknownPtr Current() override;
    // Stays on the last ID once there, false until Reset.
    bool MoveNext() override;
    void Reset() override { position_ = 0; }
    int32_t Count() const { return count_; }

private:
    struct Table {
        std::shared_ptr<CRWFieldsData> records;
        uint32_t keyResets = 0;  // the table's count then
    };
    // Appends the IDs of the container's fields, each followed by what it holds when it is a
    // container itself. Status 3 with `errorInfo` at the first failure. A walk of the registry's
    // tree meets each field once, so the IDs are kept as they come, without a set to check them.
    void AddContainerFields(IRWFieldContainer& container, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The registry is the one the walk read and the field's table has kept its keys, both
    // unchanged since.
    bool Unchanged(CRWDocument& document, const Table& table) const;

    struct Walked {
        std::string id;
        uint32_t table = 0;  // in tables_
        int32_t row = -1;    // -1: found through the registry
    };

    int32_t count_ = 0;
    int32_t position_ = 0;
    std::weak_ptr<CRWDocument> document_;
    RWFieldHandleSet handles_;
    std::vector<Walked> fields_;
    std::vector<Table> tables_;  // one per container walked
    const void* registry_ = nullptr;  // the registry walked, and its count of changes then
    uint64_t changes_ = 0;
};

}  // namespace rw
