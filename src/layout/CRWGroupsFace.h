#pragma once

#include <memory>
#include <string>

#include "layout/RWModelFace.h"
#include "reportwriting/IZEPRWGroups.h"

namespace rw {

class CRWGroups;

// A layout's chain of levels as the host sees it; each member forwards to the anchor's own and
// raises its failure.
class CRWGroupsFace : public IZEPRWGroups, public RWModelFace<CRWGroups> {
public:
    using RWModelFace::RWModelFace;
    bool CanAdd(const std::string& datasetID, const std::shared_ptr<IServerObject>& object) override;
    std::shared_ptr<IZEPRWGroup> Child() override;
    int32_t Count() override;
    bool Exists(const std::shared_ptr<IServerObject>& object) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    std::shared_ptr<IZEPRWGroup> Item(const std::string& id) override;
};

}  // namespace rw
