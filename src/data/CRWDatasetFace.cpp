#include "data/CRWDatasetFace.h"

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWDerivedMetrics.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWDataset";
}

std::shared_ptr<IZEPRWDerivedMetrics> CRWDatasetFace::DerivedMetrics() { return dataset_->DerivedMetrics(); }

bool CRWDatasetFace::Exists(const std::shared_ptr<IServerObject>& object) {
    return dataset_->Exists(object);
}

std::string CRWDatasetFace::GetAlias(const std::shared_ptr<IServerObject>& object) {
    return dataset_->GetAlias(object);
}

std::string CRWDatasetFace::GetText(const std::shared_ptr<IServerObject>& object, bool braced) {
    std::string text;
    // A failure on the way leaves the text as far as it got.
    TracedReportAndSwallow(kClass, "IZEPRWDataset_GetText", false, [&] {
        text = RWRequire(object, "server object")->Name();
        text = RWRequire(dataset_->Document().Datasets(), "datasets")->GetTextForObject(dataset_, object, braced);
        return true;
    });
    return text;
}

std::string CRWDatasetFace::ID() { return dataset_->ID(); }

int32_t CRWDatasetFace::JoinBehavior() { return dataset_->JoinBehavior(); }

void CRWDatasetFace::SetJoinBehavior(int32_t value) { dataset_->SetJoinBehavior(value); }

std::shared_ptr<IServerObject> CRWDatasetFace::Object() { return dataset_->Object(); }

}  // namespace rw
