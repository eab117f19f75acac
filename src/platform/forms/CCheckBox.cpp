/*
 * Checks and stores a check box value, letting the listeners hear of a change before the form
 * raises Click for it.
 */
#include "platform/forms/CCheckBox.h"

#include "platform/forms/CForm.h"
#include "platform/forms/FormErrors.h"

namespace rw {

void CCheckBox::SetValue(int16_t value) {
    if (value < Unchecked || value > Grayed)
        throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: a check box is 0, 1 or 2");
    if (Change(value_, value, FormProperty::Value) && Form()) Form()->Events().RaiseClick(*this);
}

}  // namespace rw
