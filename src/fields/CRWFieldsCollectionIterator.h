#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWFieldsCollection;

// Walks the fields of a field collection, up to the count the collection had when the walk was
// made. Each field comes from the object registry, so a field handed out stays valid after the
// iterator moves on.
class CRWFieldsCollectionIterator : public IZEPIterator {
public:
    // Status 3 with `errorInfo` for a null collection.
    void Initialize(const std::shared_ptr<CRWFieldsCollection>& collection, ErrorInfoPtr& errorInfo,
                    RWStatus& status);

    // The field at the position (as IRWField). Raises 9 outside 1..count, and 91 once the
    // document is gone.
    UnknownPtr Current() override;
    bool MoveNext() override;
    void Reset() override { position_ = 0; }

private:
    std::shared_ptr<CRWFieldsCollection> collection_;
    int32_t count_ = 0;
    int32_t position_ = 0;
};

}  // namespace rw
