#pragma once

#include <memory>
#include <string>

#include "reportwriting/IZEPRWDatasets.h"

namespace rw {

class CRWDatasets;

// The host's face of the document's datasets: forwards to the list and hands out the datasets'
// faces.
class CRWDatasetsFace : public IZEPRWDatasets {
public:
    explicit CRWDatasetsFace(std::shared_ptr<CRWDatasets> datasets) : datasets_(std::move(datasets)) {}

    std::shared_ptr<IZEPRWDataset> Add(const std::shared_ptr<IServerObject>& report) override;
    std::shared_ptr<IZEPRWDataset> AddSelect() override;
    void Clear() override;
    int32_t Count() override;
    bool Exists(const std::string& id) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    bool HasInvalids() override;
    std::shared_ptr<IZEPRWDataset> Item(const std::string& id) override;
    void Remove(const std::string& id) override;
    void RemoveInvalids() override;

    // The list the face stands for.
    const std::shared_ptr<CRWDatasets>& Datasets() const { return datasets_; }

private:
    std::shared_ptr<CRWDatasets> datasets_;
};

}  // namespace rw
