/*
 * Turns a field ID into an object the caller can work with. The ID leads to a row of a record
 * table, and the kind stored in that row decides the rest: a lasting kind is fetched from the
 * document's registry, while a kind kept as a record goes through its slot. Each slot keeps its
 * handle and whether it is bound between calls, so resolving a second field of the same kind moves
 * the handle already given out.
 */
#include "fields/RWFieldHandleSet.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"
#include "fields/RWFieldKindTable.h"
#include "fields/simple/CRWFieldKind.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

// The slot of each kind code 0-9; -1 for the lasting kinds and for 0.
constexpr std::array<int32_t, 10> kSlotOfKind = {-1, 0, 1, 2, 3, -1, -1, -1, 4, 5};

// A kind code outside the array answers -1 without reading it: 8 gives slot 4, while 6 and 12 both
// give -1.
int32_t SlotOf(int32_t type) {
    return type >= 0 && type < static_cast<int32_t>(kSlotOfKind.size()) ? kSlotOfKind[static_cast<size_t>(type)]
                                                                        : -1;
}

// The row of `id` in `table`; raises 5 for an ID the table does not know.
int32_t RowOf(const std::shared_ptr<CRWFieldsData>& table, const std::string& id) {
    auto& records = *RWRequire(table, "record table of the field");
    int32_t row = -1;
    ErrorInfoPtr errorInfo;
    RWStatus found = RWStatus::Failed;
    records.GetIndex(id, row, errorInfo, found);
    // The status decides, not the row; the details in `errorInfo` are dropped in favour of an
    // error that names the ID.
    if (found != RWStatus::Done) throw RWError(errors::InvalidProcedureCall, "No field " + id + " in the record table");
    return row;
}

}  // namespace

UnknownPtr RWFieldHandleSet::Resolve(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                                     const std::string& id, Binding binding) {
    return ResolveRow(document, table, id, RowOf(table, id), binding);
}

UnknownPtr RWFieldHandleSet::ResolveRow(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                                        const std::string& id, int32_t row, Binding binding) {
    const int32_t type = table->FieldType(row);
    // This test must come before the slot lookup, where lasting kinds have -1 and would end as
    // null.
    if (IsLastingFieldKind(static_cast<RWFieldType>(type))) {
        return RWRequire(document.Storage(), "object registry")->GetObject(id);
    }
    const int32_t slot = SlotOf(type);
    if (slot < 0) return nullptr;
    return Point(slots_[static_cast<size_t>(slot)], type, document, table, row, binding);
}

UnknownPtr RWFieldHandleSet::ResolveInContainer(CRWDocument& document, const std::string& id, Binding binding) {
    std::shared_ptr<CRWFieldsData> table;
    int32_t row = -1;
    Locate(document, id, table, row);
    return ResolveRow(document, table, id, row, binding);
}

void RWFieldHandleSet::Locate(CRWDocument& document, const std::string& id, std::shared_ptr<CRWFieldsData>& table,
                              int32_t& row) {
    const auto container = RWRequire(document.Storage(), "object registry")->GetFieldContainer(id);
    const auto& fields = RWRequire(RWRequire(container, "container of the field")->FieldCollection(),
                                   "fields of the container");
    // `table` is already replaced when RowOf raises for an unknown ID, while `row` keeps its old
    // value.
    table = fields->Data();
    row = RowOf(table, id);
}

UnknownPtr RWFieldHandleSet::Point(Slot& slot, int32_t type, CRWDocument& document,
                                   const std::shared_ptr<CRWFieldsData>& table, int32_t row, Binding binding) {
    if (!slot.handle) {
        const auto maker = FieldKindEntry(static_cast<RWFieldType>(type)).makeHandle;
        if (!maker) return nullptr;
        slot.handle = maker();
    }
    // Reset passes only the table and row, so a slot not yet bound needs Initialize to receive the
    // document, even under Repoint.
    if (slot.bound && binding == Binding::Repoint) {
        slot.handle->Reset(table, row);
    } else {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        slot.handle->Initialize(document, table, row, errorInfo, status);
        // A failure clears the flag but keeps the handle, so the next call initializes the same
        // object again.
        slot.bound = status == RWStatus::Done;
        if (!slot.bound) return nullptr;
    }
    return slot.handle;
}

}  // namespace rw
