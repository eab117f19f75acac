#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWDatasets.h"

namespace rw {

class CRWDatasets;

// The host's face of the document's datasets: forwards to the list and hands out the datasets'
// faces. Add answers null for a dataset it could not add; every other failure (the document gone
// among them) raises a ComError.
class CRWDatasetsFace : public IZEPRWDatasets, public RWModelFace<CRWDatasets> {
public:
    using RWModelFace::RWModelFace;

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
};

}  // namespace rw
