#include "fields/gridgraph/CRWWidgets.h"

#include "core/modRWErrorTrap.h"
#include "reportwriting/RWError.h"

namespace rw {

void CRWWidgets::Initialize(CRWDocument&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWWidgets", "Initialize", errorInfo, status, [&] {
        for (auto& list : lists_) list.emplace();
        return RWStatus::Done;
    });
}

const CRWWidgets::List& CRWWidgets::ListOf(int32_t list) const {
    if (list < 0 || list > 1) throw RWError(errors::SubscriptOutOfRange, "No such widget list");
    return lists_[list];
}

int32_t CRWWidgets::Count(int32_t list) const {
    const auto& entries = ListOf(list);
    return entries ? static_cast<int32_t>(entries->size()) : 0;
}

std::shared_ptr<IRWWidget> CRWWidgets::Item(int32_t list, int32_t position) const {
    const auto& entries = ListOf(list);
    if (!entries) return nullptr;
    if (position < 1 || position > static_cast<int32_t>(entries->size())) {
        throw RWError(errors::SubscriptOutOfRange, "No such widget");
    }
    return (*entries)[static_cast<std::size_t>(position - 1)];
}

}  // namespace rw
