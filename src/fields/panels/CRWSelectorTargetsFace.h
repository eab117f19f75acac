#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWSelectorTargets.h"

namespace rw {

class CRWSelectorTargets;

// A selector's targets as the host sees them: each member goes to the list's own, logging its
// changes, and raises a failure as a ComError.
class CRWSelectorTargetsFace : public IZEPRWSelectorTargets, public RWModelFace<CRWSelectorTargets> {
public:
    using RWModelFace::RWModelFace;

    void Add(const std::string& targetID) override;
    void Clear() override;
    int32_t Count() override;
    bool Exists(const std::string& targetID) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    void Remove(const std::string& targetID) override;
    std::string Text() override;

private:
    // Runs the list's operation `edit(targets, errorInfo, status)` and raises its failure.
    template <class Body>
    void Edit(Body&& edit);
};

}  // namespace rw
