#include "platform/forms/FormListing.h"

#include <algorithm>
#include <array>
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

using Cells = std::vector<std::string>;

// The width of each padded column: the usual one, or the widest cell in it when that is wider,
// so that a long control name moves the whole column over rather than the rest of its line.
constexpr size_t kPaddedColumns = 7;
using Widths = std::array<size_t, kPaddedColumns>;

Widths ColumnWidths(const std::vector<Cells>& rows) {
    Widths widths = {22, 15, 7, 7, 7, 7, 4};
    for (const auto& cells : rows)
        for (size_t column = 0; column < cells.size() && column < kPaddedColumns; ++column)
            widths[column] = std::max(widths[column], cells[column].size());
    return widths;
}

// The columns of a line: name and kind flush left, the numbers flush right, the text last.
std::string Row(const Cells& cells, const Widths& widths) {
    std::string row;
    for (size_t column = 0; column < cells.size(); ++column) {
        const std::string& cell = cells[column];
        if (column >= kPaddedColumns) {
            row += "  " + cell;
            continue;
        }
        const std::string pad(widths[column] - cell.size(), ' ');
        if (column > 0) row += ' ';
        row += column < 2 ? cell + pad : pad + cell;
    }
    return row + "\n";
}

Cells ControlCells(const CControl& control) {
    float left = control.Left(), top = control.Top(), width = control.Width(), height = control.Height();
    if (const auto* line = dynamic_cast<const CLine*>(&control)) {
        left = line->X1();
        top = line->Y1();
        width = line->X2() - line->X1();
        height = line->Y2() - line->Y1();
    }
    // GCC 12 at -O3 warns falsely (-Wrestrict) inside the standard library on "\"" + text, which
    // copies nothing that overlaps; warnings are errors, so that one warning is off for this line.
#if defined(__GNUC__) && !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    Cells cells{control.Reference(), KindName(control.Kind()), Twips(left), Twips(top), Twips(width), Twips(height),
                control.HasTabIndex() ? std::to_string(control.TabIndex()) : "-", "\"" + control.ShownText() + "\""};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    if (!control.Visible()) cells.push_back("hidden");
    return cells;
}

}  // namespace

std::string ListForm(CForm& form) {
    std::string text = "form " + form.Name() + " \"" + form.Caption() + "\", inner size " + Twips(form.ScaleWidth()) +
                       " x " + Twips(form.ScaleHeight()) +
                       (form.Border() == FormBorder::Fixed ? ", fixed border" : ", sizable border") +
                       (form.KeyPreview() ? ", key preview\n" : ", no key preview\n");
    std::vector<Cells> rows{{"control", "kind", "left", "top", "width", "height", "tab", "text"}};
    for (const auto& control : form.Controls()) rows.push_back(ControlCells(*control));
    const Widths widths = ColumnWidths(rows);
    for (const auto& cells : rows) text += Row(cells, widths);
    return text;
}

}  // namespace rw
