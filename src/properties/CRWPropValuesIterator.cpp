/*
 * Walks a list by a 1-based position that starts at 0, before the first pair, so MoveNext must
 * come before Current. The cursor shares ownership of the list and keeps it alive.
 */
#include "properties/CRWPropValuesIterator.h"

#include "core/modRWErrorTrap.h"
#include "properties/CRWPropValue.h"
#include "properties/CRWPropValues.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWPropValuesIterator";
}

void CRWPropValuesIterator::Initialize(const std::shared_ptr<CRWPropValues>& list,
                                       ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        if (!list) throw RWError::MissingObject("property-value list");
        list_ = list;
        count_ = list->Count();
        position_ = 0;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWPropValue> CRWPropValuesIterator::Current() {
    return ReportAndSwallow(kClass, "Get Current", std::shared_ptr<CRWPropValue>(), [&] {
        if (!list_) throw RWError::MissingObject("property-value list");
        // At position 0 Item raises, and the trap turns that into null.
        return list_->Item(position_);
    });
}

bool CRWPropValuesIterator::MoveNext() {
    // With a count of 2 the third call returns false and the position stays 2. An unbound cursor
    // has count 0 and stops at once.
    if (position_ >= count_) return false;
    ++position_;
    return true;
}

}  // namespace rw
