#pragma once

#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// A grid/graph autostyle (server object type 6): formatting that can be taken from a template and
// given to one.
class IAutostyle : public virtual IUnknown {
public:
    // Takes the template's formatting as the style's own. Fails with InvalidArgument for a null
    // or foreign template, ObjectNotFound for a deleted one.
    virtual void SaveFromTemplate(const std::shared_ptr<IServerObject>& templateObject) = 0;
    // Gives the template the style's formatting and makes the style the template's selected one.
    // Fails as SaveFromTemplate.
    virtual void ApplyToTemplate(const std::shared_ptr<IServerObject>& templateObject) = 0;
};

}  // namespace rw
