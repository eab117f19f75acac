#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWDataset.h"

namespace rw {

class CRWDataset;

// The host's face of a dataset: forwards to the dataset. Once the dataset was removed or its
// document is gone, Exists and GetAlias report the failure and answer False and "", GetText the
// object's name, and the other members raise 91.
class CRWDatasetFace : public IZEPRWDataset, public RWModelFace<CRWDataset> {
public:
    using RWModelFace::RWModelFace;

    std::shared_ptr<IZEPRWDerivedMetrics> DerivedMetrics() override;
    bool Exists(const std::shared_ptr<IServerObject>& object) override;
    std::string GetAlias(const std::shared_ptr<IServerObject>& object) override;
    std::string GetText(const std::shared_ptr<IServerObject>& object, bool braced) override;
    std::string ID() override;
    int32_t JoinBehavior() override;
    void SetJoinBehavior(int32_t value) override;
    std::shared_ptr<IServerObject> Object() override;

private:
    // Runs a lookup on the dataset; a failure (the dataset gone among them) is reported under
    // `procedure` and answers `fallback`.
    template <class T, class Body>
    T Answer(const char* procedure, T fallback, Body&& body);
};

}  // namespace rw
