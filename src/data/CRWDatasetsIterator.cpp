/*
 * Walks the dataset list by 1-based position, holding a shared reference to it; position 0 stands
 * before the first.
 */
#include "data/CRWDatasetsIterator.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWDatasetsIterator";
}

void CRWDatasetsIterator::Initialize(std::shared_ptr<CRWDatasets> datasets) {
    datasets_ = std::move(datasets);
    count_ = datasets_ ? datasets_->Count() : 0;
    Reset();
}

UnknownPtr CRWDatasetsIterator::Current() {
    return TracedReportAndSwallow(kClass, "Current", UnknownPtr(), [&]() -> UnknownPtr {
        // At position 0 ItemByIndex raises, and the trap turns that into null.
        return RWRequire(datasets_, "datasets")->ItemByIndex(position_);
    });
}

bool CRWDatasetsIterator::MoveNext() {
    // At the end the position stays on the last dataset.
    if (position_ >= count_) return false;
    ++position_;
    return true;
}

}  // namespace rw
