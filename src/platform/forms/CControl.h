#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

enum class ControlKind { Label, TextBox, CommandButton, CheckBox, OptionButton, ComboBox, ListBox,
                         Frame, Other };

// A control of a dialog form, as far as the library's form set-up reaches into it.
class CControl : public virtual IUnknown {
public:
    CControl(std::string name, ControlKind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }

    // The window style bits of the control's window.
    int32_t WindowStyle() const { return windowStyle_; }
    void SetWindowStyle(int32_t style) { windowStyle_ = style; }

private:
    std::string name_;
    ControlKind kind_;
    int32_t windowStyle_ = 0;
};

}  // namespace rw
