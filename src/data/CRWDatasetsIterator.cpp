#include "data/CRWDatasetsIterator.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWDatasetsIterator";
}

void CRWDatasetsIterator::Initialize(std::shared_ptr<CRWDatasets> datasets, bool faces) {
    datasets_ = std::move(datasets);
    count_ = datasets_ ? datasets_->Count() : 0;
    faces_ = faces;
    Reset();
}

UnknownPtr CRWDatasetsIterator::Current() {
    return TracedReportAndSwallow(kClass, "Current", UnknownPtr(), [&]() -> UnknownPtr {
        const auto dataset = RWRequire(datasets_, "datasets")->ItemByIndex(position_);
        if (faces_) return dataset->Face();
        return dataset;
    });
}

bool CRWDatasetsIterator::MoveNext() {
    if (position_ >= count_) return false;
    ++position_;
    return true;
}

}  // namespace rw
