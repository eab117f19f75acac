#pragma once

#include <memory>

#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IPromptObject.h"

namespace rw::server {

// A prompt that may stand in for a template unit's object: while active, the unit stands for the
// prompt's origin.
class CUnitPrompt : public IPromptObject, public IUnitPrompt {
public:
    CUnitPrompt(std::shared_ptr<IServerObject> origin, bool active) : origin_(std::move(origin)), active_(active) {}

    bool Inactive() const override { return !active_; }
    std::shared_ptr<IServerObject> Origin() override { return origin_; }

private:
    std::shared_ptr<IServerObject> origin_;
    bool active_;
};

}  // namespace rw::server
