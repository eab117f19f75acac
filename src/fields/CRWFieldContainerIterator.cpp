#include "fields/CRWFieldContainerIterator.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/HostFaces.h"
#include "core/RWExactCast.h"
#include "core/modRWErrorTrap.h"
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
        ids_.clear();
        RWStatus step = RWStatus::Failed;
        AddContainerFields(*walked, errorInfo, step);
        if (step != RWStatus::Done) return RWStatus::Failed;
        count_ = static_cast<int32_t>(ids_.size());
        return RWStatus::Done;
    });
}

void CRWFieldContainerIterator::AddContainerFields(IRWFieldContainer& container, ErrorInfoPtr& errorInfo,
                                                   RWStatus& status) {
    RunTraced(kClass, "AddContainerFields", errorInfo, status, [&] {
        std::shared_ptr<IZEPIterator> fields;
        if (RWRequire(container.FieldCollection(), "fields of the container")->GetIterator(fields, errorInfo) !=
            RWStatus::Done) {
            return RWStatus::Failed;
        }
        RWRequire(fields, "walk over the fields");
        while (fields->MoveNext()) {
            const auto field = RWRequire(QueryInterfaceByClass<IRWObject>(fields->Current()), "field");
            ids_.push_back(field->ID());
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
    return handles_.ResolveInContainer(RWLockDocument(document_), ids_[static_cast<std::size_t>(position_ - 1)],
                                       RWFieldHandleSet::Binding::Repoint);
}

}  // namespace rw
