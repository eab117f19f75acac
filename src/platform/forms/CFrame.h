#pragma once

#include <cstdint>

#include "platform/forms/CControl.h"

namespace rw {

// A frame: holds controls (their container), with a border or without.
class CFrame : public CControl {
public:
    explicit CFrame(std::string name, int16_t index = -1) : CControl(std::move(name), ControlKind::Frame, index) {}

    bool Bordered() const { return bordered_; }
    void SetBordered(bool bordered) { bordered_ = bordered; }

private:
    bool bordered_ = true;
};

}  // namespace rw
