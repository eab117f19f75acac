/*
 * Declares the host's view of a group-by chain by joining the `IZEPRWGroups` interface with
 * `RWModelFace<CRWGroups>`, whose constructors it inherits. It adds no fields, so all state stays
 * in the model.
 */
#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWGroups.h"

namespace rw {

// A forward declaration is enough, since the class serves only as a template argument here; the
// member bodies need the full type.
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
    std::shared_ptr<IZEPRWGroup> Add(const std::string& datasetID, const std::shared_ptr<IServerObject>& object) override;
    std::shared_ptr<IZEPRWGroup> Add2(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                                      const std::string& relativeID, int32_t position) override;
    // `position` counts relative to `relativeID`: 0 is outside that level, 1 inside it.
    void Move(const std::string& groupID, const std::string& relativeID, int32_t position,
              const Variant& extra) override;
    void Remove(const std::string& groupID, const Variant& extra) override;
};

}  // namespace rw
