#pragma once

#include <memory>
#include <string>

#include "reportwriting/IZEPRWDataset.h"

namespace rw {

class CRWDataset;

// The host's face of a dataset: forwards to the dataset.
class CRWDatasetFace : public IZEPRWDataset {
public:
    explicit CRWDatasetFace(std::shared_ptr<CRWDataset> dataset) : dataset_(std::move(dataset)) {}

    std::shared_ptr<IZEPRWDerivedMetrics> DerivedMetrics() override;
    bool Exists(const std::shared_ptr<IServerObject>& object) override;
    std::string GetAlias(const std::shared_ptr<IServerObject>& object) override;
    std::string GetText(const std::shared_ptr<IServerObject>& object, bool braced) override;
    std::string ID() override;
    int32_t JoinBehavior() override;
    void SetJoinBehavior(int32_t value) override;
    std::shared_ptr<IServerObject> Object() override;

    // The dataset the face stands for.
    const std::shared_ptr<CRWDataset>& Dataset() const { return dataset_; }

private:
    std::shared_ptr<CRWDataset> dataset_;
};

}  // namespace rw
