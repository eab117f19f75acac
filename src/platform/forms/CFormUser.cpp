/*
 * Translates user actions into calls on the form and its controls, after checking that a user
 * could perform them. An action on a control first passes Reachable, then checks of its own such
 * as the kind of control or a lock, then usually moves the focus, and only then changes a value or
 * raises an event. A refusal therefore throws before the focus has moved. Keys, closing and
 * resizing go straight to the form.
 */
#include "platform/forms/CFormUser.h"

#include "platform/forms/CCheckBox.h"
#include "platform/forms/CComboBox.h"
#include "platform/forms/CForm.h"
#include "platform/forms/CListView.h"
#include "platform/forms/COptionButton.h"
#include "platform/forms/CTextBox.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

[[noreturn]] void Refuse(const CControl& control, const std::string& why) {
    throw RWError(errors::InvalidProcedureCall, "The user cannot act on " + control.Reference() + ": " + why);
}

template <class T>
T& As(CControl& control, const char* what) {
    auto* typed = dynamic_cast<T*>(&control);
    if (!typed) Refuse(control, std::string("it is no ") + what);
    return *typed;
}

}  // namespace

// Membership is tested first, so a control of another form is refused whatever its state.
CControl& CFormUser::Reachable(CControl& control) const {
    if (control.Form() != &form_) Refuse(control, "it is not on the form " + form_.Name());
    if (!control.CanTakeUserInput()) Refuse(control, "it is hidden or disabled");
    return control;
}

// Does nothing for a control that takes no focus, where Focus refuses; a click on such a control
// still counts.
void CFormUser::TakeFocus(CControl& control) const {
    if (control.TakesFocus() && control.Form() == &form_) control.SetFocus();
}

// Check boxes and option buttons get a new value here, and other controls get a Click event.
// Clicking a selected option button leaves it selected.
void CFormUser::Click(CControl& control) {
    Reachable(control);
    TakeFocus(control);
    if (auto* box = dynamic_cast<CCheckBox*>(&control)) {
        box->SetValue(box->IsChecked() ? CCheckBox::Unchecked : CCheckBox::Checked);
    } else if (auto* option = dynamic_cast<COptionButton*>(&control)) {
        option->SetValue(true);
    } else {
        form_.Events().RaiseClick(control);
    }
}

void CFormUser::Type(CControl& textBox, const std::string& text) {
    auto& box = As<CTextBox>(Reachable(textBox), "text box");
    if (box.Locked()) Refuse(box, "it is read-only");
    TakeFocus(box);
    box.SetText(text);
}

// Only the two plain states are accepted, though the property itself may be set to others by code.
void CFormUser::Check(CControl& checkBox, int16_t value) {
    auto& box = As<CCheckBox>(Reachable(checkBox), "check box");
    if (value != CCheckBox::Unchecked && value != CCheckBox::Checked) Refuse(box, "a user checks or clears a box");
    TakeFocus(box);
    box.SetValue(value);
}

// With 3 entries a drop-down list accepts 0 to 2. Controls that are neither a list view nor a
// combo box are refused by As.
void CFormUser::Choose(CControl& list, int32_t position) {
    Reachable(list);
    if (auto* view = dynamic_cast<CListView*>(&list)) {
        view->Item(position);  // a position that is not there fails before the focus moves
        TakeFocus(*view);
        view->ClickItem(position);
        return;
    }
    auto& combo = As<CComboBox>(list, "list");
    if (position < 0 || position >= combo.ListCount()) Refuse(combo, "it has no entry " + std::to_string(position));
    TakeFocus(combo);
    combo.SetListIndex(position);
}

void CFormUser::EndLabelEdit(CControl& listView, const std::string& text) {
    auto& view = As<CListView>(Reachable(listView), "list view");
    if (!view.EditingItem()) Refuse(view, "no item's text is being edited");
    view.EndLabelEdit(text);
}

void CFormUser::Focus(CControl& control) {
    Reachable(control);
    if (!control.TakesFocus()) Refuse(control, "it cannot take the focus");
    control.SetFocus();
}

void CFormUser::FocusForm() { form_.FocusForm(); }

void CFormUser::Key(int16_t keyCode, int16_t shift) { form_.PressKey(keyCode, shift); }

// Unloading also hides the form, so Waiting() turns false for the presenter.
void CFormUser::Close() { form_.Unload(); }

// The fixed border binds the user only: code can still call SetSize on such a form.
void CFormUser::Resize(float width, float height) {
    if (form_.Border() != FormBorder::Sizable)
        throw RWError(errors::InvalidProcedureCall, "The window of " + form_.Name() + " has a fixed size");
    form_.SetSize(width, height);
}

}  // namespace rw
