#pragma once

namespace rw {

class CControl;
class CForm;

// The properties of forms and controls whose change a form tells its listeners of.
enum class FormProperty {
    Caption, Enabled, Visible, Left, Top, Width, Height, TabIndex, TabStop, BackColor, Value, Text,
    Locked, AutoSize, ListIndex, List, Items, SelectedItem, VisibleItem, LabelEdit, ColumnWidth, Interval,
    Images, HideSelection, Container, ClientSize, Border, KeyPreview, Focus, Shown, Loaded
};

// One change: the property of `control`, or of the form itself when `control` is null.
struct FormChange {
    const CForm* form;
    const CControl* control;
    FormProperty property;
};

}  // namespace rw
