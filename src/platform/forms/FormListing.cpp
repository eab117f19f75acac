#include "platform/forms/FormListing.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/forms/CForm.h"
#include "platform/forms/CLine.h"

namespace rw {

namespace {

std::string Twips(float value) {
    char text[48];
    std::snprintf(text, sizeof text, std::nearbyint(value) == value ? "%.0f" : "%.2f", static_cast<double>(value));
    return text;
}

// The columns of a line: name and kind flush left, the numbers flush right, the text last.
std::string Row(const std::vector<std::string>& cells) {
    static constexpr size_t kWidths[] = {22, 15, 7, 7, 7, 7, 4};
    std::string row;
    for (size_t column = 0; column < cells.size(); ++column) {
        const std::string& cell = cells[column];
        if (column >= std::size(kWidths)) {
            row += "  " + cell;
            continue;
        }
        const std::string pad(cell.size() < kWidths[column] ? kWidths[column] - cell.size() : 0, ' ');
        if (column > 0) row += ' ';
        row += column < 2 ? cell + pad : pad + cell;
    }
    return row + "\n";
}

std::string ControlRow(const CControl& control) {
    float left = control.Left(), top = control.Top(), width = control.Width(), height = control.Height();
    if (const auto* line = dynamic_cast<const CLine*>(&control)) {
        left = line->X1();
        top = line->Y1();
        width = line->X2() - line->X1();
        height = line->Y2() - line->Y1();
    }
    return Row({control.Reference(), KindName(control.Kind()), Twips(left), Twips(top), Twips(width), Twips(height),
                control.HasTabIndex() ? std::to_string(control.TabIndex()) : "-", "\"" + control.ShownText() + "\""});
}

}  // namespace

std::string ListForm(CForm& form) {
    std::string text = "form " + form.Name() + " \"" + form.Caption() + "\", inner size " + Twips(form.ScaleWidth()) +
                       " x " + Twips(form.ScaleHeight()) +
                       (form.Border() == FormBorder::Fixed ? ", fixed border" : ", sizable border") +
                       (form.KeyPreview() ? ", key preview\n" : ", no key preview\n");
    text += Row({"control", "kind", "left", "top", "width", "height", "tab", "text"});
    for (const auto& control : form.Controls()) text += ControlRow(*control);
    return text;
}

}  // namespace rw
