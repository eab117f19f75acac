#pragma once

#include "core/IRWObject.h"

namespace rw {

// The body of a layout: the detail header, detail and detail footer sections under the innermost
// group level (or under the layout's group chain when there is no level).
class CRWBody : public virtual IRWObject {
public:
    // Whether the subsections of the detail sections lie side by side.
    virtual bool RenderChildrenHorizontally() = 0;
};

}  // namespace rw
