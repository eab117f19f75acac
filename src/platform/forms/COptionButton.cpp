/*
 * Turning a button on turns off the others in its container before Click is raised.
 */
#include "platform/forms/COptionButton.h"

#include "platform/forms/CForm.h"

namespace rw {

void COptionButton::SetValue(bool value) {
    if (!Change(value_, value, FormProperty::Value) || !value_ || !Form()) return;
    for (const auto& control : Form()->Controls()) {
        auto* other = dynamic_cast<COptionButton*>(control.get());
        // The nested call stops at the !value_ test above, so clearing a button raises no Click.
        if (other && other != this && other->Container() == Container()) other->SetValue(false);
    }
    Form()->Events().RaiseClick(*this);
}

}  // namespace rw
