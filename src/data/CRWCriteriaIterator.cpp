/*
 * Steps a position over a criteria list, counting from 1, with 0 standing before the first.
 * Initialize comes first, then a MoveNext before each Current.
 */
#include "data/CRWCriteriaIterator.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWCriteria.h"
#include "data/CRWCriterion.h"

namespace rw {

void CRWCriteriaIterator::Initialize(std::shared_ptr<CRWCriteria> criteria, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    RunTraced("CRWCriteriaIterator", "Initialize", errorInfo, status, [&] {
        criteria_ = std::move(criteria);
        count_ = RWRequire(criteria_, "criteria")->Count();
        Reset();
        return RWStatus::Done;
    });
}

UnknownPtr CRWCriteriaIterator::Current() {
    Pass();
    // Without a list this answers null and reports nothing.
    if (!criteria_) return nullptr;
    return criteria_->ItemByIndex(position_);
}

bool CRWCriteriaIterator::MoveNext() {
    Pass();
    // At the end the position stays on the last criterion, so Current still answers that one.
    if (position_ >= count_) return false;
    ++position_;
    return true;
}

void CRWCriteriaIterator::Reset() {
    Pass();
    position_ = 0;
}

}  // namespace rw
