/*
 * Builds a form's controls from table rows. MakeControl maps a kind to its class, and
 * DesignControls puts each new control on the form before giving it a container, a place and a
 * caption, so later rows can name it as their container.
 */
#include "platform/forms/ControlDesign.h"

#include "platform/forms/CCheckBox.h"
#include "platform/forms/CComboBox.h"
#include "platform/forms/CCommandButton.h"
#include "platform/forms/CForm.h"
#include "platform/forms/CFrame.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/CImageList.h"
#include "platform/forms/CLabel.h"
#include "platform/forms/CLine.h"
#include "platform/forms/CListView.h"
#include "platform/forms/COptionButton.h"
#include "platform/forms/CShape.h"
#include "platform/forms/CTextBox.h"
#include "platform/forms/CTimer.h"

namespace rw {

std::shared_ptr<CControl> MakeControl(ControlKind kind, const char* name, int16_t index, const char* classId) {
    switch (kind) {
        case ControlKind::Label: return std::make_shared<CLabel>(name, index);
        case ControlKind::TextBox: return std::make_shared<CTextBox>(name, index);
        case ControlKind::CommandButton: return std::make_shared<CCommandButton>(name, index);
        case ControlKind::CheckBox: return std::make_shared<CCheckBox>(name, index);
        case ControlKind::OptionButton: return std::make_shared<COptionButton>(name, index);
        case ControlKind::ComboBox: return std::make_shared<CComboBox>(name, index);
        case ControlKind::ListView: return std::make_shared<CListView>(name, index);
        case ControlKind::Frame: return std::make_shared<CFrame>(name, index);
        case ControlKind::Shape: return std::make_shared<CShape>(name, index);
        case ControlKind::Line: return std::make_shared<CLine>(name, index);
        case ControlKind::Timer: return std::make_shared<CTimer>(name, index);
        case ControlKind::ImageList: return std::make_shared<CImageList>(name, index);
        case ControlKind::Hosted: return std::make_shared<CHostedControl>(name, classId ? classId : "", index);
        case ControlKind::Other: break;
    }
    // Reached by Other, and by a value outside the enumeration: the result is a plain CControl
    // that still carries the kind it was given.
    return std::make_shared<CControl>(name, kind, index);
}

void DesignControls(CForm& form, std::span<const ControlDesign> rows) {
    for (const auto& row : rows) {
        const auto control = form.AddControl(MakeControl(row.kind, row.name, row.index, row.classId));
        if (row.container) control->SetContainer(&form.Control(row.container, row.containerIndex));
        // A line has ends instead of a size, so the same four numbers are read differently: 100,
        // 200, 900, 200 draws a line from (100, 200) to (900, 200), while another control would be
        // placed at (100, 200) with width 900 and height 200.
        if (auto* line = dynamic_cast<CLine*>(control.get())) {
            line->SetX1(row.left);
            line->SetY1(row.top);
            line->SetX2(row.width);
            line->SetY2(row.height);
        } else {
            control->Move(row.left, row.top, row.width, row.height);
        }
        // A new label has sizing off, so setting its caption here keeps the size the row has just
        // given it.
        control->SetCaption(row.caption);
    }
}

}  // namespace rw
