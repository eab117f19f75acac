/*
 * Provides a form whose handlers turn events into lines of text, so that a test can compare a
 * whole run with a list of strings. The constructor registers the handlers by control name, and
 * Design creates the controls from a table. A test may register a handler of its own for the same
 * control and event, which then replaces the one made here.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/CCheckBox.h"
#include "platform/forms/CComboBox.h"
#include "platform/forms/CForm.h"
#include "platform/forms/CFrame.h"
#include "platform/forms/CLabel.h"
#include "platform/forms/CListView.h"
#include "platform/forms/COptionButton.h"
#include "platform/forms/CTextBox.h"
#include "platform/forms/CTimer.h"
#include "platform/forms/ControlDesign.h"

namespace rw::test {

// A form with a control of most kinds, whose handlers write what they hear into `heard`.
class SampleForm : public CForm {
public:
    SampleForm() : CForm("frmSample") {
        SetClientSize(4000, 3000);
        for (const char* control : {"cmdAction", "optKind", "optMode", "chkOpen", "cboStyle", "lblName"})
            Events().OnClick(control, [this, control](int16_t index) { Hear("click", control, index); });
        Events().OnTimer("tmrTick", [this](int16_t) { Hear("tick", "tmrTick", -1); });
        // The key code comes by reference: it is recorded first and set to 0 if it equals
        // `consumed`. With `consumed` at 13, key 13 leaves "form key 13" and goes on as 0.
        Events().OnKeyDown([this](int16_t& keyCode, int16_t) {
            heard.push_back("form key " + std::to_string(keyCode));
            if (keyCode == consumed) keyCode = 0;
        });
        Events().OnControlKeyDown("txtName", [this](int16_t, int16_t& keyCode, int16_t) {
            heard.push_back("txtName key " + std::to_string(keyCode));
        });
        Events().OnItemClick("lvwItems", [this](int16_t, CListItem& item) { heard.push_back("item " + item.Text()); });
        // An empty text is still recorded, as "renamed to " with nothing after it, and then
        // refused through `cancel`.
        Events().OnAfterLabelEdit("lvwItems", [this](int16_t, int16_t& cancel, std::string& text) {
            heard.push_back("renamed to " + text);
            if (text.empty()) cancel = 1;
        });
        Events().OnResize([this] { heard.push_back("resize"); });
    }

    // A negative index means the control is not part of an array and adds no suffix: index 0 gives
    // "click cmdAction(0)", index -1 gives "click chkOpen".
    void Hear(const char* what, const char* control, int16_t index) {
        heard.push_back(std::string(what) + " " + control + (index < 0 ? "" : "(" + std::to_string(index) + ")"));
    }

    std::vector<std::string> heard;
    int16_t consumed = -1;  // the key code the form's own handler consumes

protected:
    void Design() override {
        // Row order matters, because the listing shows it as the tab index. The four numbers after
        // the index are left, top, width and height; for the optKind rows they count from inside
        // fraKind, which the last column names.
        static constexpr ControlDesign kControls[] = {
            {ControlKind::Label, "lblName", -1, 120, 120, 1000, 195, "Name"},
            {ControlKind::TextBox, "txtName", -1, 1200, 120, 2000, 285},
            {ControlKind::Frame, "fraKind", -1, 120, 600, 3000, 900, "Kind"},
            {ControlKind::OptionButton, "optKind", 0, 120, 240, 1200, 255, "Web", "fraKind"},
            {ControlKind::OptionButton, "optKind", 1, 120, 540, 1200, 255, "Server", "fraKind"},
            {ControlKind::OptionButton, "optMode", 0, 120, 1600, 1200, 255, "Ask"},
            {ControlKind::OptionButton, "optMode", 1, 1400, 1600, 1200, 255, "Keep"},
            {ControlKind::CheckBox, "chkOpen", -1, 120, 1950, 2000, 255, "Open"},
            {ControlKind::ComboBox, "cboStyle", -1, 120, 2250, 2000, 315},
            {ControlKind::ListView, "lvwItems", 0, 2200, 1600, 1700, 900},
            {ControlKind::Timer, "tmrTick", -1, 0, 0, 0, 0},
            {ControlKind::CommandButton, "cmdAction", 0, 1600, 2600, 1110, 325, "OK"},
            {ControlKind::CommandButton, "cmdAction", 1, 2800, 2600, 1110, 325, "Cancel"},
        };
        DesignControls(*this, kControls);
        // Must follow DesignControls, which creates the timer. Left off, it adds no ticks to
        // `heard` until a test enables it.
        Get<CTimer>("tmrTick").SetEnabled(false);
    }
};

}  // namespace rw::test
