/*
 * Flattens a field container and everything nested in it into one list of IDs, then hands the
 * fields out by position. Initialize fills fields_ and tables_ through the recursive
 * AddContainerFields and afterwards notes the registry's address and change count. MoveNext only
 * moves a 1-based position; Current turns the ID at that position into a field, by its noted row
 * while Unchanged holds and through the registry otherwise. Initialize has to end with Done before
 * the rest is of use.
 */
#include "fields/CRWFieldContainerIterator.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/HostFaces.h"
#include "core/RWExactCast.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldContainerIterator";

}  // namespace

void CRWFieldContainerIterator::Initialize(CRWDocument& document,
                                           const std::shared_ptr<IRWFieldContainer>& container,
                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        const auto& walked = RWRequire(container, "field container");
        document_ = document.weak_from_this();
        count_ = 0;
        position_ = 0;
        fields_.clear();
        tables_.clear();
        RWStatus step = RWStatus::Failed;
        AddContainerFields(*walked, errorInfo, step);
        if (step != RWStatus::Done) return RWStatus::Failed;
        // Set only once the whole walk has succeeded. After a failure it stays 0, so MoveNext
        // returns false even if fields_ already holds some of the IDs.
        count_ = static_cast<int32_t>(fields_.size());
        const auto& registry = document.Storage();
        registry_ = registry.get();
        changes_ = registry ? registry->Changes() : 0;
        return RWStatus::Done;
    });
}

void CRWFieldContainerIterator::AddContainerFields(IRWFieldContainer& container, ErrorInfoPtr& errorInfo,
                                                   RWStatus& status) {
    RunTraced(kClass, "AddContainerFields", errorInfo, status, [&] {
        std::shared_ptr<IZEPIterator> fields;
        const auto& collection = RWRequire(container.FieldCollection(), "fields of the container");
        if (collection->GetIterator(fields, errorInfo) != RWStatus::Done) return RWStatus::Failed;
        RWRequire(fields, "walk over the fields");
        // An index rather than a reference, because the recursive call below appends to tables_
        // and may move its elements.
        const auto table = static_cast<uint32_t>(tables_.size());
        const auto& records = collection->Data();
        tables_.push_back(Table{records, records ? records->KeyResets() : 0});
        while (fields->MoveNext()) {
            const auto field = RWRequire(QueryInterfaceByClass<IRWObject>(fields->Current()), "field");
            // The reference must not be used after the recursion below, which appends to fields_
            // and may reallocate it.
            Walked& walkedField = fields_.emplace_back(Walked{field->ID(), table});
            // The walk's own step just looked this key up, so the table's slot is in the caches.
            if (tables_[table].records) walkedField.row = tables_[table].records->RowOf(walkedField.id);
            // Starts as Done so that a field that is no container passes the check after the
            // branch.
            RWStatus step = RWStatus::Done;
            if (field->IsFieldContainer()) {
                AddContainerFields(*RWRequire(QueryInterface<IRWFieldContainer>(field), "field container"),
                                   errorInfo, step);
            }
            if (step != RWStatus::Done) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

bool CRWFieldContainerIterator::MoveNext() {
    if (position_ >= count_) return false;
    ++position_;
    return true;
}

UnknownPtr CRWFieldContainerIterator::Current() {
    if (position_ < 1 || position_ > count_) {
        throw RWError(errors::SubscriptOutOfRange, "The iterator stands on no field");
    }
    auto& document = RWLockDocument(document_);
    const Walked& field = fields_[static_cast<std::size_t>(position_ - 1)];
    const Table& table = tables_[field.table];
    if (field.row >= 0 && Unchanged(document, table)) {
        return handles_.ResolveRow(document, table.records, field.id, field.row, RWFieldHandleSet::Binding::Repoint);
    }
    return handles_.ResolveInContainer(document, field.id, RWFieldHandleSet::Binding::Repoint);
}

bool CRWFieldContainerIterator::Unchanged(CRWDocument& document, const Table& table) const {
    const auto& registry = document.Storage();
    // The old registry's address is only compared, never followed. The records are used without a
    // null check: Current calls this only for a row of 0 or more, and a row is noted only where
    // the table has records.
    return registry && registry.get() == registry_ && registry->Changes() == changes_ &&
           table.records->KeyResets() == table.keyResets;
}

}  // namespace rw
