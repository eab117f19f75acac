#pragma once

#include <cstdint>

#include "platform/forms/CControl.h"

namespace rw {

// A text box. A locked one shows its text read-only: code may still change it, the user may not.
class CTextBox : public CControl {
public:
    enum ScrollBars : int16_t { NoScrollBars = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    explicit CTextBox(std::string name, int16_t index = -1)
        : CControl(std::move(name), ControlKind::TextBox, index) {}

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { Change(text_, text, FormProperty::Text); }
    std::string ShownText() const override { return text_; }

    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { Change(locked_, locked, FormProperty::Locked); }
    // Fixed by the design: a text box is made with them.
    bool MultiLine() const { return multiLine_; }
    ScrollBars Bars() const { return scrollBars_; }
    void Design(bool multiLine, ScrollBars bars) {
        multiLine_ = multiLine;
        scrollBars_ = bars;
    }

private:
    std::string text_;
    bool locked_ = false;
    bool multiLine_ = false;
    ScrollBars scrollBars_ = NoScrollBars;
};

}  // namespace rw
