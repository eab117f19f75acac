#include "data/CRWDatasetsFace.h"

#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"
#include "data/CRWDatasetsIterator.h"

namespace rw {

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

}  // namespace rw
