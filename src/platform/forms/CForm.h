#pragma once

#include <memory>
#include <vector>

#include "platform/forms/CControl.h"

namespace rw {

// A dialog form: its controls in the order they were added.
class CForm : public virtual IUnknown {
public:
    // Adds `control` (null is refused with 91) and answers it.
    std::shared_ptr<CControl> AddControl(std::shared_ptr<CControl> control);
    const std::vector<std::shared_ptr<CControl>>& Controls() const { return controls_; }

private:
    std::vector<std::shared_ptr<CControl>> controls_;
};

}  // namespace rw
