#include "data/CRWDerivedMetrics.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDerivedMetrics";

std::shared_ptr<IDatasetDefinition> EntryOf(CRWDataset* dataset) {
    if (!dataset) throw RWError::MissingObject("dataset");
    return RWRequire(dataset->DatasetDefinition(), "dataset definition");
}

}  // namespace

void CRWDerivedMetrics::Initialize(CRWDocument& document, CRWDataset& dataset, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        dataset_ = &dataset;
        return RWStatus::Done;
    });
}

int32_t CRWDerivedMetrics::Count() {
    return TracedReportAndSwallow(kClass, "Count", int32_t{0}, [&] {
        return static_cast<int32_t>(EntryOf(dataset_)->DerivedMetrics().size());
    });
}

std::shared_ptr<ITemplateUnit> CRWDerivedMetrics::Item(int32_t position) {
    return TracedReportAndSwallow(kClass, "Item", std::shared_ptr<ITemplateUnit>(), [&] {
        return EntryOf(dataset_)->DerivedMetrics().at(static_cast<std::size_t>(position - 1));
    });
}

void CRWDerivedMetrics::Terminate() {
    document_ = nullptr;
    dataset_ = nullptr;
}

}  // namespace rw
