/*
 * Fills the Subsection tab and reads its edits back from one table, kSubsectionTab, so both
 * directions use the same items, order and gates. A gated row asks the dialog at the time of use
 * whether its item is shown. ForceNewPage is the one item that needs more than its row: its
 * choices are added to the list just before the row is filled.
 */
#include "dialogs/modRWPropertiesDlgSubsectionTab.h"

#include <array>

#include "core/modRWErrorTrap.h"
#include "dialogs/modRWPropertiesDlgSelectionTabs.h"
#include "reportwriting/IPropertiesDialog.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWPropertiesDlg";

// The three gates below call this one first, so while the subsection options are hidden the dialog
// is not asked about the single items.
bool OptionsShown(PropertiesDialogShow& show) { return show.dialog->ShowSubsectionOptions(); }
bool KeepTogetherShown(PropertiesDialogShow& show) { return OptionsShown(show) && show.dialog->ShowKeepTogether(); }
bool ForceNewPageShown(PropertiesDialogShow& show) { return OptionsShown(show) && show.dialog->ShowForceNewPage(); }
bool RepeatSectionShown(PropertiesDialogShow& show) { return OptionsShown(show) && show.dialog->ShowRepeatSection(); }

constexpr double kLargestSize = 56.0;
constexpr double kLargestLimit = 100.0;

// Filled and read back in this order.
// clang-format off
constexpr std::array<SelectionItemRow, 13> kSubsectionTab{{
    {35,  57,  true, kLargestSize,  0.1},    // Height
    {12,  21},                               // CanShrinkHeight
    {10,  19},                               // CanGrowHeight
    {59,  84,  true, kLargestLimit, 0.25},   // MaxHeight
    {38,  60},                               // HideIfEmpty
    {150, 214, true, kLargestSize,  0.1},    // Width
    {13,  22},                               // CanShrinkWidth
    {11,  20},                               // CanGrowWidth
    {60,  85,  true, kLargestLimit, 0.25},   // MaxWidth
    {.itemId = 75, .propertyId = 110, .shown = &OptionsShown},        // RepeatHorizontally
    {.itemId = 46, .propertyId = 69,  .shown = &KeepTogetherShown},   // KeepTogether
    {.itemId = 23, .propertyId = 41,  .shown = &ForceNewPageShown},   // ForceNewPage
    {.itemId = 76, .propertyId = 111, .shown = &RepeatSectionShown},  // RepeatSection
}};
// clang-format on
constexpr int32_t kForceNewPageItem = 23;
// For example, {1216, 2} shows the text of message 1216 and stands for the value 2.
constexpr std::array<ChoiceEntry, 4> kForceNewPageChoices{{{1214, 0}, {1215, 1}, {1216, 2}, {1217, 3}}};

}  // namespace

RWStatus InitializeSubsectionTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeSubsectionTab", errorInfo, [&] {
        for (const auto& row : kSubsectionTab) {
            // The row's own gate guards only the filling, so it is asked here too; otherwise a
            // hidden list would still get its choices.
            if (row.itemId == kForceNewPageItem && RowShown(show, row)) {
                AddChoices(*show.dialog->ForceNewPageList(), kForceNewPageChoices);
            }
            // A row kept out by its gate answers Done, so the loop goes on past it.
            if (InitializeSelectionRow(show, propertiestab::Subsection, row, errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

RWStatus GetAreaChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetSelectionTabChangedProps(show, "GetAreaChangedProps", kSubsectionTab, values, errorInfo);
}

}  // namespace rw
