/*
 * Collects the IDs of a chain's levels in one walk, then resolves them one at a time through the
 * document's registry. `Initialize` must run first, and `MoveNext` must succeed before the first
 * `Current`, because `position_` is 1-based and 0 means before the first level.
 */
#include "layout/CRWGroupsIterator.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWErrorTrap.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWGroupsIterator";

}  // namespace

void CRWGroupsIterator::Initialize(CRWDocument& document, CRWGroups& groups, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    status = Trapped(kClass, "Initialize", errorInfo, [&] {
        document_ = document.weak_from_this();
        // `ProcessGroup` appends, so without this a second `Initialize` would list the levels
        // twice.
        ids_.clear();
        if (const auto root = groups.GetChild()) {
            RWStatus processed = RWStatus::Failed;
            ProcessGroup(root, errorInfo, processed);
            if (processed == RWStatus::Failed) return RWStatus::Failed;
        }
        Reset();
        return RWStatus::Done;
    });
}

// Pre-order without recursion: a level, then what lies inside it, then its next sibling level.
void CRWGroupsIterator::ProcessGroup(const std::shared_ptr<CRWGroup>& level, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    status = Trapped(kClass, "ProcessGroup", errorInfo, [&] {
        std::vector<std::shared_ptr<CRWGroup>> pending{RWRequire(level, "group-by level")};
        while (!pending.empty()) {
            const auto current = pending.back();
            pending.pop_back();
            ids_.push_back(current->ID());
            // The sibling is pushed first so that the inner level is popped first: A with inner B
            // and sibling C yields A, B, C.
            if (auto next = current->Next()) pending.push_back(std::move(next));
            if (auto inner = current->Child()) pending.push_back(std::move(inner));
        }
        return RWStatus::Done;
    });
}

UnknownPtr CRWGroupsIterator::Current() {
    return ReportAndSwallow(kClass, "Get Current", UnknownPtr(), [&]() -> UnknownPtr {
        // The throw ends in `ReportAndSwallow`, so the caller receives null.
        if (position_ < 1 || position_ > Count()) throw RWError(errors::SubscriptOutOfRange, "No level at the position");
        const auto document = document_.lock();
        if (!document) throw RWError::MissingObject("document");
        return QueryInterface<CRWGroup>(
            RWRequire(document->Storage(), "object registry")->GetObject(ids_[static_cast<std::size_t>(position_ - 1)]));
    });
}

bool CRWGroupsIterator::MoveNext() {
    // At the end the position stays on the last level, so repeated calls keep answering false and
    // `Current` still resolves that level.
    if (position_ >= Count()) return false;
    ++position_;
    return true;
}

}  // namespace rw
