/*
 * Passes host calls on to the represented collection: each member runs inside HostPlain and
 * reaches the collection through Enter, and the two whose targets report by status, Add and
 * GetIterator, also use HostCall, which supplies the error object and the status.
 */
#include "fields/CRWFieldsCollectionFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionIterator.h"

namespace rw {

void CRWFieldsCollectionFace::Add(const std::string& id) {
    HostPlain([&] {
        Enter([&](CRWFieldsCollection& collection) {
            HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { collection.Add(id, errorInfo, status); });
        });
    });
}

int32_t CRWFieldsCollectionFace::Count() {
    return HostPlain([&] { return Enter([](CRWFieldsCollection& collection) { return collection.Count(); }); });
}

bool CRWFieldsCollectionFace::Exists(const std::string& id) {
    return HostPlain([&] { return Enter([&](CRWFieldsCollection& collection) { return collection.Exists(id); }); });
}

std::shared_ptr<IZEPIterator> CRWFieldsCollectionFace::GetIterator() {
    return HostPlain([&] {
        return Enter([](CRWFieldsCollection& collection) -> std::shared_ptr<IZEPIterator> {
            // Filled through a reference parameter by the call below, so it is declared outside
            // that lambda to be still there for RWHostWalk.
            std::shared_ptr<CRWFieldsCollectionIterator> iterator;
            HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { collection.GetIterator(iterator, errorInfo, status); });
            return RWHostWalk(iterator);
        });
    });
}

}  // namespace rw
