#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/FormChange.h"
#include "reportwriting/IUnknown.h"

namespace rw {

class CForm;

enum class ControlKind { Label, TextBox, CommandButton, CheckBox, OptionButton, ComboBox, ListView, Frame,
                         Shape, Line, Timer, ImageList, Hosted, Other };

// How the kind is called in listings ("check box").
const char* KindName(ControlKind kind);

// Colours a form's controls take from the system (window background, button face), told apart
// from colours of their own by the high bit.
namespace syscolor {
inline constexpr int32_t WindowBackground = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t ButtonFace = static_cast<int32_t>(0x8000000Fu);
}  // namespace syscolor

// A control of a form: what every kind has. Each setter that changes a value tells the form's
// listeners once; setting the value a property already holds tells no one. Geometry is in twips.
class CControl : public virtual IUnknown {
public:
    // `index` is the control's place in its control array, -1 for a control that is in none.
    CControl(std::string name, ControlKind kind, int16_t index = -1);

    const std::string& Name() const { return name_; }
    int16_t Index() const { return index_; }
    // "name(index)" for an element of a control array, the name otherwise.
    std::string Reference() const;
    ControlKind Kind() const { return kind_; }
    // The form the control is on; null before it is added and after the form let it go.
    CForm* Form() const { return form_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // What the control shows as its text: its caption unless the kind shows something else.
    virtual std::string ShownText() const { return caption_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Whether the user can reach the control: it and every frame it sits in are visible and enabled.
    bool CanTakeUserInput() const;

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetLeft(float left);
    void SetTop(float top);
    // A negative size raises 380 and keeps the old one.
    void SetWidth(float width);
    void SetHeight(float height);
    // Places the control in one step; a negative size raises 380 before anything changes.
    void Move(float left, float top, float width, float height);

    // The control's place in the form's tab order. Kinds outside the tab order (shape, line,
    // timer, image list) raise 438; a negative index raises 380; a place past the last is the last.
    int16_t TabIndex() const { return tabIndex_; }
    void SetTabIndex(int16_t index);
    bool HasTabIndex() const;
    // Labels, frames and the kinds outside the tab order have no tab stop: 438.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    bool HasTabStop() const;
    // Whether the kind can hold the keyboard focus at all.
    bool TakesFocus() const;
    // Gives the control the focus; 5 when it cannot take it now, 91 when it is on no form.
    void SetFocus();

    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color);

    // The frame the control sits in, null for the form itself. Anything but a frame of the same
    // form raises 13.
    CControl* Container() const { return container_; }
    void SetContainer(CControl* frame);

    // The window style bits of the control's window.
    int32_t WindowStyle() const { return windowStyle_; }
    void SetWindowStyle(int32_t style) { windowStyle_ = style; }

protected:
    // Stores `value` and tells the listeners when it differs from `field`; answers whether it did.
    template <class T>
    bool Change(T& field, const T& value, FormProperty property) {
        if (field == value) return false;
        field = value;
        Notify(property);
        return true;
    }
    void Notify(FormProperty property) const;
    // What a kind does after its caption or its enabled state changed.
    virtual void CaptionChanged() {}
    virtual void EnabledChanged() {}

private:
    friend class CForm;
    void Attach(CForm* form) { form_ = form; }
    void Detach();
    void AssignTabIndex(int16_t index) { Change(tabIndex_, index, FormProperty::TabIndex); }

    std::string name_;
    int16_t index_;
    ControlKind kind_;
    CForm* form_ = nullptr;
    CControl* container_ = nullptr;
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int16_t tabIndex_ = 0;
    bool tabStop_ = true;
    int32_t backColor_ = syscolor::ButtonFace;
    int32_t windowStyle_ = 0;
};

}  // namespace rw
