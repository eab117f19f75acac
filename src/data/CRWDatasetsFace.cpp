#include "data/CRWDatasetsFace.h"

#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"
#include "data/CRWDatasetsIterator.h"

namespace rw {

std::shared_ptr<IZEPRWDataset> CRWDatasetsFace::Add(const std::shared_ptr<IServerObject>& report) {
    return TrapSilently(std::shared_ptr<IZEPRWDataset>(), [&]() -> std::shared_ptr<IZEPRWDataset> {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        std::shared_ptr<CRWDataset> dataset;
        datasets_->Add(0, report, nullptr, dataset, errorInfo, status);
        return status == RWStatus::Failed || !dataset ? nullptr : dataset->Face();
    });
}

std::shared_ptr<IZEPRWDataset> CRWDatasetsFace::AddSelect() {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    std::shared_ptr<IServerObject> report;
    datasets_->SelectDatasetObject(report, errorInfo, status);
    if (status == RWStatus::Done) return Add(report);
    if (status == RWStatus::Failed) RWDisplayError(errorInfo);
    return nullptr;
}

void CRWDatasetsFace::Clear() { datasets_->Clear(); }

int32_t CRWDatasetsFace::Count() { return datasets_->Count(); }

bool CRWDatasetsFace::Exists(const std::string& id) { return datasets_->Exists(id); }

std::shared_ptr<IZEPIterator> CRWDatasetsFace::GetIterator() {
    // The host walks the datasets' faces.
    return HostPlain([&]() -> std::shared_ptr<IZEPIterator> {
        auto faces = std::make_shared<CRWDatasetsIterator>();
        faces->Initialize(datasets_, true);
        return faces;
    });
}

bool CRWDatasetsFace::HasInvalids() { return datasets_->HasInvalids(); }

std::shared_ptr<IZEPRWDataset> CRWDatasetsFace::Item(const std::string& id) {
    const auto dataset = datasets_->Item(id);
    return dataset ? dataset->Face() : nullptr;
}

void CRWDatasetsFace::Remove(const std::string& id) {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { datasets_->Remove(id, 0, errorInfo, status); });
}

void CRWDatasetsFace::RemoveInvalids() {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { datasets_->RemoveInvalids(errorInfo, status); });
}

}  // namespace rw
