#pragma once

#include "platform/forms/CControl.h"

namespace rw {

// A command button: its caption and its Click.
class CCommandButton : public CControl {
public:
    explicit CCommandButton(std::string name, int16_t index = -1)
        : CControl(std::move(name), ControlKind::CommandButton, index) {}
};

}  // namespace rw
