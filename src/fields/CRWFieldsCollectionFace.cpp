#include "fields/CRWFieldsCollectionFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionIterator.h"

namespace rw {

void CRWFieldsCollectionFace::Add(const std::string& id) {
    HostPlain([&] { HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { collection_->Add(id, errorInfo, status); }); });
}

int32_t CRWFieldsCollectionFace::Count() {
    return HostPlain([&] { return collection_->Count(); });
}

bool CRWFieldsCollectionFace::Exists(const std::string& id) {
    return HostPlain([&] { return collection_->Exists(id); });
}

std::shared_ptr<IZEPIterator> CRWFieldsCollectionFace::GetIterator() {
    return HostPlain([&]() -> std::shared_ptr<IZEPIterator> {
        std::shared_ptr<CRWFieldsCollectionIterator> iterator;
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { collection_->GetIterator(iterator, errorInfo, status); });
        return RWHostWalk(iterator);
    });
}

}  // namespace rw
