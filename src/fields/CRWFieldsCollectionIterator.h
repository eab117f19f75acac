#pragma once

#include <cstdint>
#include <memory>

#include "fields/RWFieldHandleSet.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWFieldsCollection;

// Walks the fields of a field collection, up to the count the collection had when the walk was
// made. Each field comes from the object registry, so a field handed out stays valid after the
// iterator moves on; only a field the registry answers nothing for is resolved through its
// container's record table onto the iterator's own handles, re-pointed at the next field of its
// kind.
class CRWFieldsCollectionIterator : public IZEPIterator {
public:
    // Status 3 with `errorInfo` for a null collection.
    void Initialize(const std::shared_ptr<CRWFieldsCollection>& collection, ErrorInfoPtr& errorInfo,
                    RWStatus& status);

    // The field at the position (as IRWField). Raises 9 outside 1..count, 91 once the document is
    // gone or when neither the registry nor a container knows the ID.
    UnknownPtr Current() override;
    bool MoveNext() override;
    void Reset() override { position_ = 0; }

private:
    std::shared_ptr<CRWFieldsCollection> collection_;
    int32_t count_ = 0;
    int32_t position_ = 0;
    RWFieldHandleSet handles_;
};

}  // namespace rw
