/*
 * Steps through a field collection by 1-based position and turns the ID found there into a field
 * object. Initialize comes first and leaves the position at 0, before the first field, so MoveNext
 * must succeed once before Current can answer.
 */
#include "fields/CRWFieldsCollectionIterator.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollection.h"

namespace rw {

void CRWFieldsCollectionIterator::Initialize(const std::shared_ptr<CRWFieldsCollection>& collection,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWFieldsCollectionIterator", "Initialize", errorInfo, status, [&] {
        if (!collection) throw RWError::MissingObject("field collection");
        collection_ = collection;
        count_ = collection->Count();
        position_ = 0;
        return RWStatus::Done;
    });
}

bool CRWFieldsCollectionIterator::MoveNext() {
    // With a count of 2 the position runs 0, 1, 2 and then stays at 2, so Current still answers
    // with the last field after MoveNext has returned false.
    if (position_ >= count_) return false;
    ++position_;
    return true;
}

UnknownPtr CRWFieldsCollectionIterator::Current() {
    if (position_ < 1 || position_ > count_) {
        throw RWError(errors::SubscriptOutOfRange, "The iterator stands on no field");
    }
    // The collection refers to its document weakly; this lock keeps it alive through the lookups
    // below.
    const auto document = collection_->Document().lock();
    if (!document) throw RWError::MissingObject("document of the field collection");
    const auto& storage = document->Storage();
    if (!storage) throw RWError::MissingObject("object registry");
    const std::string id = collection_->Item(position_).ToString();
    if (auto field = storage->GetObject(id)) return field;
    return handles_.ResolveInContainer(*document, id, RWFieldHandleSet::Binding::Repoint);
}

}  // namespace rw
