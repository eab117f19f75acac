#include "fields/CRWSelectedFieldsIterator.h"

#include "core/CRWDocument.h"
#include "core/HostFaces.h"
#include "core/modRWErrorTrap.h"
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
    const std::string id = *at;
    return handles_.ResolveInContainer(RWLockDocument(document_), id, RWFieldHandleSet::Binding::Rebind);
}

std::shared_ptr<IRWField> CurrentField(IZEPIterator& fields) {
    return RWRequire(QueryInterface<IRWField>(fields.Current()), "selected field");
}

}  // namespace rw
