#pragma once

#include <memory>
#include <string>

#include "reportwriting/IZEPRWSelectorTargets.h"

namespace rw {

class CRWSelectorTargets;

// A selector's targets as the host sees them: each member goes to the list's own, logging its
// changes, and raises a failure as a ComError.
class CRWSelectorTargetsFace : public IZEPRWSelectorTargets {
public:
    explicit CRWSelectorTargetsFace(std::shared_ptr<CRWSelectorTargets> targets) : targets_(std::move(targets)) {}

    void Add(const std::string& targetID) override;
    void Clear() override;
    int32_t Count() override;
    bool Exists(const std::string& targetID) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    void Remove(const std::string& targetID) override;
    std::string Text() override;

    // The list the face stands for.
    const std::shared_ptr<CRWSelectorTargets>& Model() const { return targets_; }

private:
    std::shared_ptr<CRWSelectorTargets> targets_;
};

}  // namespace rw
