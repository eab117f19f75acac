/*
 * Carries the properties that form controls share and guards their changes. Setters that restrict
 * their input check it first; values then go through Change, which stores them and notifies the
 * form only if they differ. A table of traits per kind decides tab order, tab stop and focus,
 * while the form, when there is one, arranges the tab order and is told of the active control.
 * Frames link controls through the container pointer, and taking the focus depends on that whole
 * chain.
 */
#include "platform/forms/CControl.h"

#include "platform/forms/CForm.h"
#include "platform/forms/FormErrors.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

// What sets the kinds apart in the frame of every control.
struct KindTraits {
    ControlKind kind;
    const char* name;
    bool tabIndex;  // has a place in the tab order
    bool tabStop;   // has a tab stop of its own
    bool focus;     // can hold the keyboard focus
};

// The last row doubles as the fallback of TraitsOf, so Other has to stay at the end.
constexpr KindTraits kKinds[] = {
    {ControlKind::Label, "label", true, false, false},
    {ControlKind::TextBox, "text box", true, true, true},
    {ControlKind::CommandButton, "button", true, true, true},
    {ControlKind::CheckBox, "check box", true, true, true},
    {ControlKind::OptionButton, "option button", true, true, true},
    {ControlKind::ComboBox, "drop-down list", true, true, true},
    {ControlKind::ListView, "list view", true, true, true},
    {ControlKind::Frame, "frame", true, false, false},
    {ControlKind::Shape, "shape", false, false, false},
    {ControlKind::Line, "line", false, false, false},
    {ControlKind::Timer, "timer", false, false, false},
    {ControlKind::ImageList, "image list", false, false, false},
    {ControlKind::Hosted, "outside control", true, true, true},
    {ControlKind::Other, "control", false, false, false},
};

const KindTraits& TraitsOf(ControlKind kind) {
    for (const auto& row : kKinds)
        if (row.kind == kind) return row;
    return kKinds[std::size(kKinds) - 1];
}

[[noreturn]] void Unsupported(const CControl& control, const char* property) {
    throw RWError(errors::NotSupported, std::string("A ") + KindName(control.Kind()) + " has no " + property);
}

void RefuseNegative(float size) {
    if (size < 0) throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: a size is never negative");
}

}  // namespace

const char* KindName(ControlKind kind) { return TraitsOf(kind).name; }

// The tab stop starts as the kind has it, so a label begins with false although the field's
// default is true.
CControl::CControl(std::string name, ControlKind kind, int16_t index)
    : name_(std::move(name)), index_(index), kind_(kind), tabStop_(TraitsOf(kind).tabStop) {}

std::string CControl::Reference() const {
    return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void CControl::Notify(FormProperty property) const {
    if (form_) form_->Notify(this, property);
}

void CControl::Detach() {
    form_ = nullptr;
    container_ = nullptr;
}

void CControl::SetCaption(const std::string& caption) {
    if (Change(caption_, caption, FormProperty::Caption)) CaptionChanged();
}

void CControl::SetEnabled(bool enabled) {
    if (Change(enabled_, enabled, FormProperty::Enabled)) EnabledChanged();
}

void CControl::SetVisible(bool visible) { Change(visible_, visible, FormProperty::Visible); }

// Climbs from the control through its frames and stops at the first that is hidden or disabled: an
// enabled text box in a frame within a disabled frame gives false.
bool CControl::CanTakeUserInput() const {
    for (const CControl* control = this; control; control = control->container_)
        if (!control->visible_ || !control->enabled_) return false;
    return true;
}

void CControl::SetLeft(float left) { Change(left_, left, FormProperty::Left); }
void CControl::SetTop(float top) { Change(top_, top, FormProperty::Top); }

void CControl::SetWidth(float width) {
    RefuseNegative(width);
    Change(width_, width, FormProperty::Width);
}

void CControl::SetHeight(float height) {
    RefuseNegative(height);
    Change(height_, height, FormProperty::Height);
}

void CControl::Move(float left, float top, float width, float height) {
    // Both sizes are checked before the first setter; otherwise a height of -1 would raise with
    // left, top and width already changed.
    RefuseNegative(width);
    RefuseNegative(height);
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

bool CControl::HasTabIndex() const { return TraitsOf(kind_).tabIndex; }
bool CControl::HasTabStop() const { return TraitsOf(kind_).tabStop; }
bool CControl::TakesFocus() const { return TraitsOf(kind_).focus; }

void CControl::SetTabIndex(int16_t index) {
    if (!HasTabIndex()) Unsupported(*this, "tab index");
    if (index < 0) throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: a tab index is never negative");
    // On a form, the form settles the place; without one the index is stored as given, with no
    // upper limit applied.
    if (form_) {
        form_->PlaceInTabOrder(*this, index);
    } else {
        AssignTabIndex(index);
    }
}

void CControl::SetTabStop(bool tabStop) {
    if (!HasTabStop()) Unsupported(*this, "tab stop");
    Change(tabStop_, tabStop, FormProperty::TabStop);
}

void CControl::SetFocus() {
    if (!form_) throw RWError::MissingObject("form of " + Reference());
    if (!TakesFocus() || !CanTakeUserInput())
        throw RWError(errors::InvalidProcedureCall, "The control " + Reference() + " cannot take the focus now");
    form_->SetActiveControl(this);
}

void CControl::SetBackColor(int32_t color) { Change(backColor_, color, FormProperty::BackColor); }

void CControl::SetContainer(CControl* frame) {
    // Comparing the forms also lets a control and a frame that are both on no form yet be nested,
    // as both pointers are null.
    if (frame && (frame->kind_ != ControlKind::Frame || frame->form_ != form_))
        throw RWError(errors::TypeMismatch, "Only a frame of the same form holds " + Reference());
    // If frame A already holds B, placing A in B meets A on the way out from B and raises. Without
    // this the container chain could become a loop and CanTakeUserInput might never end.
    for (const CControl* outer = frame; outer; outer = outer->container_)
        if (outer == this) throw RWError(errors::InvalidProcedureCall, "A frame cannot sit inside itself");
    Change(container_, frame, FormProperty::Container);
}

}  // namespace rw
