#pragma once

#include <cstdint>
#include <string>

namespace rw {

class CControl;
class CForm;

// What a user does to a form, as every presenter passes it on: each action drives the form's
// own handlers exactly as the platform would. An action on a control the user cannot reach
// (hidden or disabled, itself or a frame it sits in) raises 5 and changes nothing, as does an
// action the control does not take (typing into a locked text box, a check box set to 2, resizing
// a fixed window).
class CFormUser {
public:
    // Key codes and shift bits as the platform numbers them.
    static constexpr int16_t KeyEscape = 27;
    static constexpr int16_t KeyF1 = 112;
    static constexpr int16_t KeyF2 = 113;
    static constexpr int16_t ShiftMask = 1;
    static constexpr int16_t CtrlMask = 2;
    static constexpr int16_t AltMask = 4;

    explicit CFormUser(CForm& form) : form_(form) {}

    // A click: a button raises Click, a check box turns checked (or cleared when it was), an
    // option button is selected; the control takes the focus when it can.
    void Click(CControl& control);
    void Type(CControl& textBox, const std::string& text);
    void Check(CControl& checkBox, int16_t value);
    // Chooses the entry at `position`: from 0 in a drop-down list, from 1 in a list view.
    void Choose(CControl& list, int32_t position);
    // Ends the editing of a list view item's text with `text`.
    void EndLabelEdit(CControl& listView, const std::string& text);
    void Focus(CControl& control);
    // Gives the focus to the form itself, so that keys reach it.
    void FocusForm();
    void Key(int16_t keyCode, int16_t shift = 0);
    // The title bar's close button: the form unloads; its outcome is what it was.
    void Close();
    // Drags a sizable window's border to an outer size.
    void Resize(float width, float height);

private:
    // The control, when the user can act on it; 5 otherwise.
    CControl& Reachable(CControl& control) const;
    void TakeFocus(CControl& control) const;

    CForm& form_;
};

}  // namespace rw
