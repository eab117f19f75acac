/*
 * Fills and reads back the Colors and lines, General, Field, Line and Picture tabs. Colors and
 * lines uses the document-row loops; the other four pass rows of item and property numbers to the
 * selection helpers. General and Picture need little beyond their tables, while Field and Line
 * also fill choice lists, and Field first asks whether the selection has a size at all. Reading
 * back is driven by one table per tab, whose order matters where one property affects another.
 * Each fill stops at the first step that fails.
 */
#include "dialogs/modRWPropertiesDlgFieldTabs.h"

#include <array>
#include <vector>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "dialogs/modRWPropertiesDlgDocumentTabs.h"
#include "dialogs/modRWPropertiesDlgSelectionTabs.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWSelectionMode.h"
#include "fields/IRWField.h"
#include "fields/simple/CRWFieldImage.h"
#include "formatting/CRWDocumentProperties.h"
#include "reportwriting/IPropertiesDialog.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWPropertiesDlg";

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

bool HTMLViewModeShown(PropertiesDialogShow& show) { return show.dialog->ShowHTMLViewMode(); }
bool HyperlinkShown(PropertiesDialogShow& show) { return show.dialog->ShowHyperlink(); }
// A link's text is offered for one text field alone.
bool HyperlinkTextShown(PropertiesDialogShow& show) {
    // Tested first, so the selection is not consulted while the dialog shows no hyperlink items.
    if (!HyperlinkShown(show)) return false;
    const auto field = LayoutSelectionOf(show).SelectedField();
    return field && field->FieldType() == RWFieldType::Text;
}

// FilterDetailsFormatting (item 22) belongs to the document and is never offered here.
// clang-format off
constexpr std::array<SelectionItemRow, 12> kGeneralTab{{
    {62,  87},   // Name
    {124, 186},  // Tooltip
    {132, 196},  // Visible
    {.itemId = 104, .propertyId = 140, .shown = &HTMLViewModeShown},   // ShowInHTMLViewMode
    {.itemId = 45,  .propertyId = 68,  .shown = &HyperlinkShown},      // IsHyperlink
    {.itemId = 39,  .propertyId = 64,  .shown = &HyperlinkShown},      // Hyperlink
    {.itemId = 40,  .propertyId = 65,  .shown = &HyperlinkShown},      // the hyperlink list
    {.itemId = 63,  .propertyId = 95,  .shown = &HyperlinkShown},      // OpenInNewWindow
    {.itemId = 108, .propertyId = 146, .shown = &HyperlinkTextShown},  // Text
    {105, 142},  // ShowTitleBar
    {109, 148},  // Title
    {152, 216},  // WindowState
}};
// clang-format on
constexpr int32_t kNameItem = 62;

// Top and Height range over the document's largest coordinate, held here as a constant.
constexpr double kLargestCoordinate = 56.0;
constexpr double kSizeStep = 0.1;
constexpr int32_t kFieldTabBit = propertiestab::Field;
// Edit command 75 sets Height: enabled when some selected field has a height.
constexpr int32_t kHeightCommand = 75;

// Left and Width are limited by kDocumentExtent, Top and Height by the constant above, so changing
// that constant moves only the vertical limits. The rows are named singly because the fill and the
// read-back use them in different orders.
constexpr SelectionItemRow kLeft{47, 70, true, kDocumentExtent, kSizeStep};
constexpr SelectionItemRow kTop{125, 187, true, kLargestCoordinate, kSizeStep};
constexpr SelectionItemRow kHeight{35, 57, true, kLargestCoordinate, kSizeStep};
constexpr SelectionItemRow kHeightMode{36, 58};
constexpr SelectionItemRow kWidth{150, 214, true, kDocumentExtent, kSizeStep};
constexpr SelectionItemRow kWidthMode{151, 215};
constexpr SelectionItemRow kLockAspectRatio{54, 79};
constexpr std::array<SelectionItemRow, 2> kTitleAndItemWidth{{
    {111, 171, true},  // TitleHeight
    {93, 130},         // SelectorItemWidthMode
}};
// Item spacing has no row of its own for the fill, since InitializeFieldTab sets its range and
// value directly. For the read-back it is an ordinary row at the end of kFieldTabRead.
constexpr int32_t kItemSpacingItem = 92;
constexpr int32_t kItemSpacingProperty = 129;
constexpr double kLargestItemSpacing = 21.0;

// A mode is applied before its size, so that the size lands in the new mode.
constexpr std::array<SelectionItemRow, 10> kFieldTabRead{{
    kLeft, kTop, kWidthMode, kWidth, kHeightMode, kHeight, kLockAspectRatio, kTitleAndItemWidth[0],
    kTitleAndItemWidth[1], {kItemSpacingItem, kItemSpacingProperty},
}};

// Each entry pairs a text resource with the mode's value. FillSizeModes also uses the table as a
// filter, so a mode missing here is not offered even when the selection supports it.
constexpr std::array<ChoiceEntry, 3> kSizeModes{{{1228, 0}, {1229, 1}, {1230, 2}}};

// Position matters: InitializeLineTab fills the first two rows as a group and the third by itself.
// A row inserted before LineLengthMode would shift that split.
constexpr std::array<SelectionItemRow, 3> kLineTab{{
    {51, 75},                                    // LineOrientation
    {49, 73, true, kDocumentExtent, kSizeStep},  // LineLength
    {50, 74},                                    // LineLengthMode
}};
constexpr std::array<ChoiceEntry, 2> kLineOrientations{{{1369, 0}, {1370, 1}}};
constexpr std::array<ChoiceEntry, 2> kLineLengthModes{{{1363, 0}, {1364, 1}}};

constexpr std::array<SelectionItemRow, 1> kPictureTab{{{43, 66}}};  // ImageSource

// Lists the size modes every selected field with the property accepts, in the order the selection
// answers them; a value outside the modes is passed over.
RWStatus FillSizeModes(PropertiesDialogShow& show, int32_t propertyId, IPropertiesDialogList& list,
                       ErrorInfoPtr& errorInfo) {
    std::vector<Variant> values;
    RWStatus status = RWStatus::Failed;
    DocumentSelectionOf(show).QuerySupportedValues(propertyId, kEveryFieldRule, true, values, errorInfo, status);
    if (status == RWStatus::Failed) return status;
    // Answers of 2, 0 and 7 list the texts of resources 1230 and 1228, in that order, and drop 7.
    // A value answered twice is listed twice, and an empty answer leaves the list as it was and
    // still succeeds.
    for (const auto& value : values) {
        for (const auto& mode : kSizeModes) {
            if (VariantEquals(value, Variant(mode.value))) list.Add(RWResourceText(mode.resource), mode.value);
        }
    }
    return RWStatus::Done;
}

// A size and its mode; the mode's list only while the mode's item is enabled.
RWStatus FillSize(PropertiesDialogShow& show, const SelectionItemRow& size, const SelectionItemRow& mode,
                  IPropertiesDialogList& modes, ErrorInfoPtr& errorInfo) {
    if (InitializeSelectionRow(show, kFieldTabBit, size, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    if (InitializeSelectionRow(show, kFieldTabBit, mode, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    // The mode row must be filled before this test reads its item's state. A disabled mode is no
    // error; the supported values are simply not queried.
    if (!show.dialog->Item(mode.itemId)->Enabled()) return RWStatus::Done;
    return FillSizeModes(show, mode.propertyId, modes, errorInfo);
}

// One query decides for both dimensions: the answer for Height also governs Width, so when the
// command is disabled neither is filled.
RWStatus FillSizes(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    bool sized = false;
    RWStatus status = RWStatus::Failed;
    LayoutSelectionOf(show).QueryEditCmd(kHeightCommand, sized, errorInfo, status);
    if (status == RWStatus::Failed) return status;
    // Without a size (lines only) the size items stay as the dialog has them.
    show.dialog->SetShowSize(sized);
    if (!sized) return RWStatus::Done;
    if (FillSize(show, kHeight, kHeightMode, *show.dialog->HeightModeList(), errorInfo) == RWStatus::Failed) {
        return RWStatus::Failed;
    }
    return FillSize(show, kWidth, kWidthMode, *show.dialog->WidthModeList(), errorInfo);
}

// The natural picture's proportions, else the field's own; 1 for a field without extent.
double AspectRatioOf(const std::shared_ptr<IRWField>& field) {
    // A picture of 400 by 200 gives 2 even when its field is drawn square. If either picture side
    // is 0, the field's own sides count: 6 by 4 gives 1.5. The zero tests keep a zero height out
    // of both divisions. The field itself must not be null.
    if (const auto image = RWCastToFieldImage(field)) {
        const double width = image->PictureWidth();
        const double height = image->PictureHeight();
        if (width != 0.0 && height != 0.0) return width / height;
    }
    if (field->Width() == 0.0 || field->Height() == 0.0) return 1.0;
    return field->Width() / field->Height();
}

RWStatus FillLockAspectRatio(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    // When the lock cannot be shown this succeeds without calling SetShowLockAspectRatio, so the
    // dialog keeps the setting it had.
    if (!DocumentSelectionOf(show).CanShowProperty(kLockAspectRatio.propertyId, kSomeFieldRule)) return RWStatus::Done;
    show.dialog->SetShowLockAspectRatio(true);
    // The lock is filled for several selected fields too; without a single selected field only the
    // ratio is left unset.
    if (InitializeSelectionRow(show, kFieldTabBit, kLockAspectRatio, errorInfo) == RWStatus::Failed) {
        return RWStatus::Failed;
    }
    // The ratio a locked extent keeps is that of one field alone.
    if (const auto field = LayoutSelectionOf(show).SelectedField()) show.dialog->SetAspectRatio(AspectRatioOf(field));
    return RWStatus::Done;
}

}  // namespace

// The table's places ascend from 1 to 9, so the same table also serves the read-back without
// sorting.
RWStatus InitializeColorsAndLinesTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeDocumentRows(show, "InitializeColorsAndLinesTab", kColorsAndLinesTab, errorInfo);
}

RWStatus GetColorsAndLinesChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetDocumentRowsChangedProps(show, "GetColorsAndLinesChangedProps", kColorsAndLinesTab, values, errorInfo);
}

RWStatus InitializeGeneralTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeGeneralTab", errorInfo, [&] {
        show.dialog->SetShowFilterDetailsFormatting(false);
        if (InitializeSelectionRows(show, propertiestab::General, kGeneralTab, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        // A subsection is named by its section, not by the user.
        if (DocumentSelectionOf(show).Mode() == RWSelectionMode::Subsection) {
            // Comes after the rows, because filling them may set the item's enabled state and
            // would then undo this.
            show.dialog->Item(kNameItem)->SetEnabled(false);
        }
        return RWStatus::Done;
    });
}

RWStatus GetGeneralChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetSelectionTabChangedProps(show, "GetGeneralChangedProps", kGeneralTab, values, errorInfo);
}

RWStatus InitializeFieldTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeFieldTab", errorInfo, [&] {
        // The chain runs from left to right and stops at the first failure, so its order is the
        // fill order: position, sizes, aspect lock, then title height and item width mode. After a
        // failure the item spacing below is not reached.
        if (InitializeSelectionRow(show, kFieldTabBit, kLeft, errorInfo) == RWStatus::Failed ||
            InitializeSelectionRow(show, kFieldTabBit, kTop, errorInfo) == RWStatus::Failed ||
            FillSizes(show, errorInfo) == RWStatus::Failed || FillLockAspectRatio(show, errorInfo) == RWStatus::Failed ||
            InitializeSelectionRows(show, kFieldTabBit, kTitleAndItemWidth, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        show.dialog->SetRange(kFieldTabBit, kItemSpacingItem, 0, 0.0, kLargestItemSpacing, 1.0);
        return InitializeProperty(show, kItemSpacingProperty, kItemSpacingItem, errorInfo, false);
    });
}

// Uses kFieldTabRead, not the fill order: the fill takes each size before its mode and height
// before width, the read-back each mode before its size and width before height. The table names
// all ten items, including those the fill passed over.
RWStatus GetFieldChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetSelectionTabChangedProps(show, "GetFieldChangedProps", kFieldTabRead, values, errorInfo);
}

RWStatus InitializeLineTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeLineTab", errorInfo, [&] {
        constexpr int32_t tab = propertiestab::Line;
        // The choices are added before the item receives its value, and the length modes below
        // follow the same pattern. Unlike the size modes, both lists are fixed and do not depend
        // on the selection.
        AddChoices(*show.dialog->LineOrientationList(), kLineOrientations);
        if (InitializeSelectionRows(show, tab, std::span(kLineTab).first(2), errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        AddChoices(*show.dialog->LineLengthModeList(), kLineLengthModes);
        return InitializeSelectionRow(show, tab, kLineTab[2], errorInfo);
    });
}

RWStatus GetLineChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetSelectionTabChangedProps(show, "GetLineChangedProps", kLineTab, values, errorInfo);
}

// One row needs no extra steps, so the whole-tab helper is enough and takes the procedure name
// itself. The General, Field and Line fills have steps of their own and wrap them in
// RunTracedStatus.
RWStatus InitializePictureTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeSelectionTab(show, "InitializePictureTab", propertiestab::Picture, kPictureTab, errorInfo);
}

RWStatus GetPictureChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetSelectionTabChangedProps(show, "GetPictureChangedProps", kPictureTab, values, errorInfo);
}

}  // namespace rw
