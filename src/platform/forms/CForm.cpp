#include "platform/forms/CForm.h"

#include "reportwriting/RWError.h"

namespace rw {

std::shared_ptr<CControl> CForm::AddControl(std::shared_ptr<CControl> control) {
    if (!control) throw RWError::MissingObject("control");
    controls_.push_back(control);
    return control;
}

}  // namespace rw
