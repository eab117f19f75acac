/*
 * Walks one container's fields by asking the object registry for the neighbour of the current ID.
 * That ID is the only position kept, and an empty one means the walk stands on no field.
 * Initialize has to come first, as it supplies the document, the container's ID and the record
 * table. MoveNext then moves the ID through Step, and Current resolves it to a field through the
 * record table and the handle set.
 */
#include "fields/CRWFieldsIterator.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/HostFaces.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldsIterator";
constexpr int32_t kForward = 0;
constexpr int32_t kBackward = 1;

}  // namespace

void CRWFieldsIterator::Initialize(CRWDocument& document, const std::string& collectionId,
                                   const std::shared_ptr<CRWFieldsData>& table, int32_t direction,
                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        table_ = RWRequire(table, "record table of the fields");
        document_ = document.weak_from_this();
        collectionId_ = collectionId;
        direction_ = direction;
        Reset();
        return RWStatus::Done;
    });
}

// With children A and B, a backward walk asks for the last child and gets B, then B's previous
// sibling A, then an empty ID.
std::string CRWFieldsIterator::Step(CRWStorage& storage) const {
    if (direction_ == kForward) {
        return currentId_.empty() ? storage.GetFirstChildID(collectionId_) : storage.GetNextSiblingID(currentId_);
    }
    return currentId_.empty() ? storage.GetLastChildID(collectionId_) : storage.GetPrevSiblingID(currentId_);
}

// The registry raises for a key it no longer holds; a walk whose field was removed under it ends
// there rather than guessing where the field stood.
bool CRWFieldsIterator::MoveNext() {
    if (direction_ != kForward && direction_ != kBackward) return false;
    currentId_ = TrapSilently(std::string(), [&] {
        return Step(*RWRequire(RWLockDocument(document_).Storage(), "object registry"));
    });
    return !currentId_.empty();
}

UnknownPtr CRWFieldsIterator::Current() {
    return ReportAndSwallow(kClass, "Get Current", UnknownPtr(), [&] {
        if (currentId_.empty()) throw RWError(errors::InvalidProcedureCall, "The iterator stands on no field");
        return handles_.Resolve(RWLockDocument(document_), table_, currentId_, RWFieldHandleSet::Binding::Repoint);
    });
}

}  // namespace rw
