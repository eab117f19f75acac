#include "fields/CRWFieldsCollection.h"

#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollectionFace.h"
#include "fields/CRWFieldsCollectionIterator.h"
#include "platform/com/modTextRules.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldsCollection";

}  // namespace

void CRWFieldsCollection::Initialize(const std::shared_ptr<CRWDocument>& document,
                                     ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        if (!document) throw RWError::MissingObject("document");
        document_ = document;
        ids_.clear();
        foldedIds_ = KeySet();
        return RWStatus::Done;
    });
}

void CRWFieldsCollection::Add(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Add", errorInfo, status, [&] {
        const std::string folded = FoldAscii(id);
        if (foldedIds_.Contains(folded)) {
            throw RWError(errors::DuplicateKey,
                          "This key is already associated with an element of this collection");
        }
        ids_.push_back(id);
        try {
            foldedIds_.Insert(folded);
        } catch (...) {
            ids_.pop_back();
            throw;
        }
        return RWStatus::Done;
    });
}

Variant CRWFieldsCollection::Item(int32_t position) {
    return ReportAndSwallow(kClass, "Item", Variant(), [&] {
        if (position < 1 || position > Count()) {
            throw RWError(errors::SubscriptOutOfRange, "Subscript out of range");
        }
        return Variant(ids_[static_cast<size_t>(position) - 1]);
    });
}

bool CRWFieldsCollection::Exists(const std::string& id) const {
    return foldedIds_.Contains(FoldAscii(id));
}

std::shared_ptr<IZEPRWFieldsCollection> CRWFieldsCollection::Face() {
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWFieldsCollectionFace>(shared_from_this());
        face_ = face;
    }
    return face;
}

void CRWFieldsCollection::GetIterator(std::shared_ptr<CRWFieldsCollectionIterator>& iterator,
                                      ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "GetIterator", errorInfo, [&] {
        auto made = std::make_shared<CRWFieldsCollectionIterator>();
        RWStatus initialized = RWStatus::Failed;
        made->Initialize(shared_from_this(), errorInfo, initialized);
        iterator = std::move(made);
        return initialized;
    });
}

}  // namespace rw
