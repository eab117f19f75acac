#pragma once

#include "platform/forms/CControl.h"

namespace rw {

// An option button. Selecting one, by code or by the user, clears the other option buttons of
// its container and raises Click; selecting the one already selected raises nothing.
class COptionButton : public CControl {
public:
    explicit COptionButton(std::string name, int16_t index = -1)
        : CControl(std::move(name), ControlKind::OptionButton, index) {}

    bool Value() const { return value_; }
    void SetValue(bool value);

private:
    bool value_ = false;
};

}  // namespace rw
