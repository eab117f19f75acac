#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWGroup;
class CRWGroups;

// Walks the group-by levels of one layout in pre-order, outermost first. It takes the levels' IDs
// once, when it is made, and looks each up at Current: a level removed since answers null.
class CRWGroupsIterator : public IZEPIterator {
public:
    // Collects the IDs of the chain's levels and starts before the first. Status 3 with
    // `errorInfo` when the chain cannot be walked.
    void Initialize(CRWDocument& document, CRWGroups& groups, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The number of IDs collected.
    int32_t Count() const { return static_cast<int32_t>(ids_.size()); }
    // The CRWGroup at the position; null (the failure reported) outside 1..Count or for a level
    // gone since.
    UnknownPtr Current() override;
    bool MoveNext() override;
    void Reset() override { position_ = 0; }
    // Adds the level and everything below it, in pre-order. Status 3 with `errorInfo` on failure.
    void ProcessGroup(const std::shared_ptr<CRWGroup>& level, ErrorInfoPtr& errorInfo, RWStatus& status);

private:
    std::vector<std::string> ids_;
    int32_t position_ = 0;
    std::weak_ptr<CRWDocument> document_;  // the host may hold the iterator longer than the document
};

}  // namespace rw
