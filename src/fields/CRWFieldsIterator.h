#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fields/RWFieldHandleSet.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWFieldsData;
class CRWStorage;

// Walks the fields one container holds directly, in z-order: direction 0 from the back to the
// front, 1 the other way; any other direction walks nothing. The walk is live: each step asks the
// registry for the neighbour of the current field, so a field added after it is visited. Current
// is the field as IRWField; a field kept as a record comes as a handle re-pointed at the next
// field of its kind (see RWFieldHandleSet).
class CRWFieldsIterator : public IZEPIterator {
public:
    // Keeps the four values and stands before the first field. Status 3 with `errorInfo` for a
    // null record table.
    void Initialize(CRWDocument& document, const std::string& collectionId,
                    const std::shared_ptr<CRWFieldsData>& table, int32_t direction,
                    ErrorInfoPtr& errorInfo, RWStatus& status);
    // Steps to the next field; false past the last, the iterator then before the first again, so
    // the next step starts over. When the current field has left the registry the walk ends:
    // false, before the first.
    bool MoveNext() override;
    // The current field; null, with the failure reported, before the first field, for a field no
    // longer in the record table or once the document is gone.
    UnknownPtr Current() override;
    void Reset() override { currentId_.clear(); }

private:
    std::string Step(CRWStorage& storage) const;

    int32_t direction_ = 0;
    std::weak_ptr<CRWDocument> document_;
    RWFieldHandleSet handles_;
    std::shared_ptr<CRWFieldsData> table_;
    std::string currentId_;
    std::string collectionId_;
};

}  // namespace rw
