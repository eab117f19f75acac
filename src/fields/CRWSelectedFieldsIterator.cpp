#include "fields/CRWSelectedFieldsIterator.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/HostFaces.h"
#include "core/RWExactCast.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"

namespace rw {

void CRWSelectedFieldsIterator::Initialize(CRWDocument& document, const std::shared_ptr<CRWSelectedFields>& fields,
                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWSelectedFieldsIterator", "Initialize", errorInfo, status, [&] {
        fields_ = RWRequire(fields, "selected fields");
        document_ = document.weak_from_this();
        position_ = 0;
        return RWStatus::Done;
    });
}

bool CRWSelectedFieldsIterator::MoveNext() {
    if (!fields_ || position_ >= fields_->Count()) return false;
    ++position_;
    return true;
}

UnknownPtr CRWSelectedFieldsIterator::Current() {
    if (!fields_ || position_ < 1 || position_ > fields_->Count()) return nullptr;
    const std::string* at = fields_->IDAt(position_);
    if (!at) return nullptr;
    const std::string& id = *at;  // no resolution changes the set
    CRWDocument& document = RWLockDocument(document_);
    const auto& registry = document.Storage();
    RWSelectedRows& rows = fields_->Rows();
    RWSelectedRows::Found found;
    if (registry && rows.Find(*registry, position_, found)) {
        return handles_.ResolveRow(document, *found.table, id, found.row, RWFieldHandleSet::Binding::Repoint);
    }
    std::shared_ptr<CRWFieldsData> table;
    int32_t row = -1;
    RWFieldHandleSet::Locate(document, id, table, row);
    auto field = handles_.ResolveRow(document, table, id, row, RWFieldHandleSet::Binding::Rebind);
    if (field && registry) rows.Note(*registry, position_, table, row, table->FieldType(row));
    return field;
}

std::shared_ptr<IRWField> CurrentField(IZEPIterator& fields) {
    // A walk meets a few classes of fields many times: each class's cast is learnt once.
    return RWRequire(QueryInterfaceByClass<IRWField>(fields.Current()), "selected field");
}

}  // namespace rw
