/*
 * Passes the host's calls on to the live dataset list and turns datasets and walks into faces
 * before they leave. Calls run through Call, except Add, which uses Held inside a silent trap so
 * that its failure becomes null instead of an error. List methods that report by status are
 * wrapped in HostCall, which takes over their error information. Adding by dialog is the picking
 * step followed by the ordinary Add.
 */
#include "data/CRWDatasetsFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"

namespace rw {

// Status starts as Failed and the dataset pointer is tested too, so null is the answer unless the
// list really delivered a dataset. The error information is dropped here.
std::shared_ptr<IZEPRWDataset> CRWDatasetsFace::Add(const std::shared_ptr<IServerObject>& report) {
    return HostTrapSilently(std::shared_ptr<IZEPRWDataset>(), [&]() -> std::shared_ptr<IZEPRWDataset> {
        return Held([&](CRWDocument&, CRWDatasets& datasets) -> std::shared_ptr<IZEPRWDataset> {
            ErrorInfoPtr errorInfo;
            RWStatus status = RWStatus::Failed;
            std::shared_ptr<CRWDataset> dataset;
            datasets.Add(0, report, nullptr, dataset, errorInfo, status);
            return status == RWStatus::Failed || !dataset ? nullptr : dataset->Face();
        });
    });
}

std::shared_ptr<IZEPRWDataset> CRWDatasetsFace::AddSelect() {
    std::shared_ptr<IServerObject> report;
    const RWStatus status = Call([&](CRWDatasets& datasets) {
        ErrorInfoPtr errorInfo;
        RWStatus picked = RWStatus::Failed;
        datasets.SelectDatasetObject(report, errorInfo, picked);
        if (picked == RWStatus::Failed) RWDisplayError(errorInfo);
        return picked;
    });
    // Add runs after the picking call has returned. A cancelled dialog ends here with null and no
    // message; a failed one has already been displayed.
    return status == RWStatus::Done ? Add(report) : nullptr;
}

void CRWDatasetsFace::Clear() {
    Call([](CRWDatasets& datasets) { datasets.Clear(); });
}

int32_t CRWDatasetsFace::Count() {
    return Call([](CRWDatasets& datasets) { return datasets.Count(); });
}

bool CRWDatasetsFace::Exists(const std::string& id) {
    return Call([&](CRWDatasets& datasets) { return datasets.Exists(id); });
}

std::shared_ptr<IZEPIterator> CRWDatasetsFace::GetIterator() {
    return Call([](CRWDatasets& datasets) {
        std::shared_ptr<IZEPIterator> walk;
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { datasets.GetIterator(walk, errorInfo, status); });
        return RWHostWalk(walk);
    });
}

bool CRWDatasetsFace::HasInvalids() {
    return Call([](CRWDatasets& datasets) { return datasets.HasInvalids(); });
}

std::shared_ptr<IZEPRWDataset> CRWDatasetsFace::Item(const std::string& id) {
    return Call([&](CRWDatasets& datasets) { return RWFaceOrNull(datasets.Item(id)); });
}

void CRWDatasetsFace::Remove(const std::string& id) {
    Call([&](CRWDatasets& datasets) {
        // Checked before the list is touched, so a refusal leaves the datasets unchanged.
        RefuseRemovalUnderACall(nullptr, "Removing a dataset");
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { datasets.Remove(id, 0, errorInfo, status); });
    });
}

void CRWDatasetsFace::RemoveInvalids() {
    Call([this](CRWDatasets& datasets) {
        RefuseRemovalUnderACall(nullptr, "Removing a dataset");
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { datasets.RemoveInvalids(errorInfo, status); });
    });
}

}  // namespace rw
