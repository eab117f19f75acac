#pragma once

#include <cstdint>

#include "platform/forms/CControl.h"

namespace rw {

// A check box: 0 cleared, 1 checked, 2 greyed; only 1 counts as checked. A change of the value,
// by code or by the user, raises Click; a value outside 0-2 raises 380 and keeps the old one.
class CCheckBox : public CControl {
public:
    static constexpr int16_t Unchecked = 0;
    static constexpr int16_t Checked = 1;
    static constexpr int16_t Grayed = 2;

    explicit CCheckBox(std::string name, int16_t index = -1)
        : CControl(std::move(name), ControlKind::CheckBox, index) {}

    int16_t Value() const { return value_; }
    void SetValue(int16_t value);
    bool IsChecked() const { return value_ == Checked; }
    // The value that shows a flag: checked or cleared.
    static constexpr int16_t ValueOf(bool checked) { return checked ? Checked : Unchecked; }

private:
    int16_t value_ = Unchecked;
};

}  // namespace rw
