#include "dialogs/modRWPropertiesDlgFieldTabs.h"

#include <array>

#include "dialogs/modRWPropertiesDlgDocumentTabs.h"
#include "formatting/CRWDocumentProperties.h"

namespace rw {

namespace {

using P = CRWDocumentProperties;

// Always the document's values, whatever is selected; filled and read back in this order.
// clang-format off
constexpr std::array<DocumentItemRow, 9> kColorsAndLinesTab{{
    {1, 2,  &DocumentValue<&P::BackColor>,         1},
    {2, 11, &DocumentValue<&P::BorderBottomColor>, 2},
    {3, 12, &DocumentValue<&P::BorderBottomStyle>, 3},
    {4, 13, &DocumentValue<&P::BorderLeftColor>,   4},
    {5, 14, &DocumentValue<&P::BorderLeftStyle>,   5},
    {6, 15, &DocumentValue<&P::BorderRightColor>,  6},
    {7, 16, &DocumentValue<&P::BorderRightStyle>,  7},
    {8, 17, &DocumentValue<&P::BorderTopColor>,    8},
    {9, 18, &DocumentValue<&P::BorderTopStyle>,    9},
}};
// clang-format on

}  // namespace

RWStatus InitializeColorsAndLinesTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeDocumentRows(show, "InitializeColorsAndLinesTab", kColorsAndLinesTab, errorInfo);
}

RWStatus GetColorsAndLinesChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetDocumentRowsChangedProps(show, "GetColorsAndLinesChangedProps", kColorsAndLinesTab, values, errorInfo);
}

}  // namespace rw
