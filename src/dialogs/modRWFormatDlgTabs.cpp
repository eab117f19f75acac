/*
 * Fills the dialog's tabs from the selection and reads the changed items back, working from lists
 * of item ids. A table turns each id into its property, and FillItems and ReadItems walk a list
 * through the single-item functions of modRWFormatDlg, stopping at the first failure. Nothing is
 * remembered here between the two phases: the dialog's items hold both their starting and their
 * final state. Number, Alignment, Border, Patterns, Line and Effects add rules of their own around
 * these walks, such as asking for supported values or scanning the selected fields first.
 */
#include "dialogs/modRWFormatDlgTabs.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "dialogs/modRWFormatDlg.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "fields/RWFieldType.h"
#include "fields/simple/CRWFieldShape.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/IFormatDialog.h"

namespace rw {

namespace {

// The same module name as in modRWFormatDlg.cpp, so traces from both files appear under one
// module.
constexpr const char* kModule = "modRWFormatDlg";

// The property each item of target 1 carries; tab items and unused ids carry none (0).
struct ItemProperty {
    int32_t itemId;
    int32_t propertyId;
};
// Item and property numbers overlap without matching: item 44 carries property 3, while property
// 44 belongs to item 45. A new item needs a row here as well as a place in its tab's fill and read
// lists.
constexpr ItemProperty kItemProperties[] = {
    {2, 88},   {3, 89},   {4, 90},   {5, 91},   {6, 92},   {7, 93},   {8, 94},     // Number
    {10, 61},  {11, 195}, {12, 217}, {13, 147}, {14, 97},  {15, 98},  {16, 99},  {17, 100},  // Alignment
    {19, 37},  {20, 35},  {21, 38},  {22, 34},  {23, 36},  {24, 39},  {25, 40},  {26, 42},   // Font
    {28, 11},  {29, 12},  {32, 13},  {33, 14},  {34, 15},  {35, 16},  {36, 17},  {37, 18},   // Border
    {41, 2},   {44, 3},   {45, 44},  {46, 45},                                               // Patterns
    {48, 72},  {49, 76},  {50, 77},                                                          // Line
    {51, 9},   {52, 10},  {53, 27},  {54, 28},  {55, 113}, {56, 114}, {57, 115},             // Effects
};

// Built at compile time as a direct lookup by item id, with gaps such as 30 and 31 left at 0. A
// row with an id above kLastFormatItem would index outside the array and stop compilation. If an
// id appeared twice, the later row would win.
constexpr auto kPropertyOfItem = [] {
    std::array<int32_t, kLastFormatItem + 1> table{};
    for (const auto& row : kItemProperties) table[static_cast<size_t>(row.itemId)] = row.propertyId;
    return table;
}();

// There is no range check, so the id must lie between 0 and kLastFormatItem.
int32_t PropertyOf(int32_t itemId) { return kPropertyOfItem[static_cast<size_t>(itemId)]; }

using ItemIds = std::initializer_list<int32_t>;

constexpr int32_t kNumberCategoryItem = 2;
// Repeats the table's row for item 2, because InitializeNumberTab asks for this property itself
// before filling the item. The two must agree; the same holds for kBackStyle with item 44 and
// kLineStyle with item 49.
constexpr int32_t kNumberCategory = 88;
// These lists do not own their elements in the way a vector does. At namespace scope the elements
// live as long as the program, but a list written in braces at a call lasts only for that call, so
// the functions taking ItemIds must not keep it.
constexpr ItemIds kNumberDetails{3, 4, 5, 6, 7, 8};
constexpr ItemIds kAlignmentFill{10, 11, 12, 13, 14, 15, 16, 17};
// The fill list without the four padding items, which are read under a condition of their own.
constexpr ItemIds kAlignmentRead{10, 11, 12, 13};
constexpr ItemIds kPaddingItems{14, 15, 16, 17};
constexpr ItemIds kFontFill{19, 20, 21, 22, 23, 24, 25, 26};
// The same eight items as kFontFill in another order. The pairs come out as properties 34, 42, 36,
// 37, 35, 38, 39, 40, so reordering this list changes the order in which they are applied.
constexpr ItemIds kFontRead{22, 26, 23, 19, 20, 21, 24, 25};
constexpr ItemIds kBorderItems{28, 29, 32, 33, 34, 35, 36, 37};
constexpr ItemIds kPatternsItems{41, 44, 45, 46};
constexpr ItemIds kLineItems{48, 49, 50};
constexpr ItemIds kEffectsFill{51, 52, 53, 54};
// Item 56 stands before 55, so the rounded-corner switch (property 114) is applied ahead of the
// radius (113).
constexpr ItemIds kEffectsRead{51, 52, 53, 54, 56, 55, 57};
constexpr int32_t kCornerRadiusItem = 55;
constexpr int32_t kRoundedCornersItem = 56;
constexpr int32_t kCornersOnTopItem = 57;
constexpr int32_t kBorderTabItem = 27;
constexpr int32_t kBackStyleItem = 44;
constexpr int32_t kBackStyle = 3;
constexpr int32_t kLineTabItem = 47;
constexpr int32_t kLineStyleItem = 49;
constexpr int32_t kLineStyle = 76;
constexpr int32_t kHighestOfferedLineStyle = 4;

// All items go through target 1. The two default arguments mean that the default state is neither
// offered nor used; only the number category passes something else.
RWStatus FillItem(CRWDocumentSelection& selection, IFormatDialog& dialog, int32_t itemId, ErrorInfoPtr& errorInfo,
                  bool defaultAllowed = false, bool useDefault = false) {
    return InitializeFormatProperty(selection, PropertyOf(itemId), *dialog.Target(1), itemId, errorInfo,
                                    defaultAllowed, useDefault);
}

RWStatus FillItems(CRWDocumentSelection& selection, IFormatDialog& dialog, ItemIds itemIds, ErrorInfoPtr& errorInfo) {
    for (const int32_t itemId : itemIds) {
        if (FillItem(selection, dialog, itemId, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    }
    return RWStatus::Done;
}

// `defaultSeen` tells whether the last item read ended in the default state.
RWStatus ReadItems(IFormatDialog& dialog, CRWPropValues& values, ItemIds itemIds, ErrorInfoPtr& errorInfo,
                   bool& defaultSeen) {
    for (const int32_t itemId : itemIds) {
        // Cleared for each item because AddChangedPropToCollection only ever sets it. With several
        // items only the last one's answer survives, so a caller that needs the answer passes a
        // list of one.
        defaultSeen = false;
        if (AddChangedPropToCollection(*dialog.Target(1), itemId, PropertyOf(itemId), values, errorInfo,
                                       defaultSeen) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
    }
    return RWStatus::Done;
}

RWStatus ReadItems(IFormatDialog& dialog, CRWPropValues& values, ItemIds itemIds, ErrorInfoPtr& errorInfo) {
    bool defaultSeen = false;
    return ReadItems(dialog, values, itemIds, errorInfo, defaultSeen);
}

// The values every selected field having `propertyId` supports; Failed when they cannot be listed.
RWStatus SupportedValues(CRWDocumentSelection& selection, int32_t propertyId, std::vector<Variant>& supported,
                         ErrorInfoPtr& errorInfo) {
    // Starts as Failed, so a query that leaves the status alone stops the tab from being filled.
    RWStatus status = RWStatus::Failed;
    selection.QuerySupportedValues(propertyId, 0, true, supported, errorInfo, status);
    return status;
}

// Both flags must start false and are only ever raised, which is what lets the scan stop early.
struct FieldKindsSeen {
    bool panelStackSeen = false;
    bool roundedShapeSeen = false;
};

// One walk of the selected fields, stopping once both kinds were seen. Failed when the walk
// cannot be made.
RWStatus ScanForRoundedCorners(CRWDocumentSelection& selection, FieldKindsSeen& seen, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<CRWSelectedFieldsIterator> walk;
    RWStatus status = RWStatus::Failed;
    selection.LayoutSelection().SelectedFields()->GetIterator(walk, errorInfo, status);
    // Checked before the loop because the iterator may not have been set after a failure.
    if (status == RWStatus::Failed) return status;
    // The flags are tested before MoveNext, so the walk does not advance once both kinds were
    // found. With no fields selected it ends at once with both flags false.
    while (!(seen.panelStackSeen && seen.roundedShapeSeen) && walk->MoveNext()) {
        const auto field = std::dynamic_pointer_cast<IRWField>(walk->Current());
        if (!field) continue;
        if (field->FieldType() == RWFieldType::PanelStack) {
            seen.panelStackSeen = true;
        } else if (field->FieldType() == RWFieldType::Shape) {
            // A shape counts only while its corners are rounded; other shapes leave the flag
            // alone.
            const auto shape = RWCastToFieldShape(field);
            if (shape && shape->RoundedCorners()) seen.roundedShapeSeen = true;
        }
    }
    return RWStatus::Done;
}

// Compares as a double, so the width of the stored integer does not matter and 1.5 is not taken
// for 1. Empty values and text are not numeric and answer false.
bool IsInteger(const Variant& value, int32_t wanted) { return value.IsNumeric() && value.ToDouble() == wanted; }

// A tab whose items need no rule of their own.
RWStatus FillPlainTab(const char* procedure, CRWDocumentSelection& selection, IFormatDialog& dialog, ItemIds itemIds,
                      ErrorInfoPtr& errorInfo) {
    // `procedure` is the name of the public function, so a failure is traced under that name
    // instead of this helper's.
    return RunTracedStatus(kModule, procedure, errorInfo, [&] { return FillItems(selection, dialog, itemIds, errorInfo); });
}

RWStatus ReadPlainTab(const char* procedure, IFormatDialog& dialog, CRWPropValues& values, ItemIds itemIds,
                      ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, procedure, errorInfo, [&] { return ReadItems(dialog, values, itemIds, errorInfo); });
}

}  // namespace

RWStatus InitializeNumberTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeNumberTab", errorInfo, [&] {
        Variant common;
        // A shared category of -1 stands for the default, matching the -1 that
        // AddChangedPropToCollection writes for it. Fields that disagree leave `common` empty,
        // which is not -1, so the item is then filled as mixed.
        const bool categoryIsDefault =
            selection.CanShowProperty2(kNumberCategory, 1, common) && IsInteger(common, -1);
        // The one item for which the default state is allowed. It is allowed even when the current
        // category is an ordinary value, so the user can switch to it.
        if (FillItem(selection, dialog, kNumberCategoryItem, errorInfo, true, categoryIsDefault) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        return FillItems(selection, dialog, kNumberDetails, errorInfo);
    });
}

RWStatus InitializeAlignmentTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return FillPlainTab("InitializeAlignmentTab", selection, dialog, kAlignmentFill, errorInfo);
}

RWStatus InitializeFontTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return FillPlainTab("InitializeFontTab", selection, dialog, kFontFill, errorInfo);
}

RWStatus InitializeBorderTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeBorderTab", errorInfo, [&] {
        // Item 27 has no property and is not in kBorderItems, so no fill step would set this flag.
        dialog.Item(kBorderTabItem)->SetDefaultAllowed(false);
        return FillItems(selection, dialog, kBorderItems, errorInfo);
    });
}

RWStatus InitializePatternsTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializePatternsTab", errorInfo, [&] {
        std::vector<Variant> supported;
        // Asked before an item is touched, so a failure here leaves the whole tab unfilled.
        if (SupportedValues(selection, kBackStyle, supported, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // Needs the value 1 among those supported: {0, 1} allows it, while {0, 2} or an empty list
        // does not.
        dialog.SetBackStyleOneAllowed(
            std::any_of(supported.begin(), supported.end(), [](const Variant& value) { return IsInteger(value, 1); }));
        // Set here because InitializeFormatProperty returns before setting this flag when no
        // selected object has the property.
        dialog.Item(kBackStyleItem)->SetDefaultAllowed(false);
        return FillItems(selection, dialog, kPatternsItems, errorInfo);
    });
}

RWStatus InitializeLineTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeLineTab", errorInfo, [&] {
        std::vector<Variant> supported;
        if (SupportedValues(selection, kLineStyle, supported, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        const auto lineStyle = dialog.Item(kLineStyleItem);
        // Passes on only whole styles from 0 to 4: of supported values 0, 2 and 5, the item is
        // given 0 and 2. They are added in the order the selection lists them, and a value listed
        // twice is added twice.
        for (const auto& value : supported) {
            for (int32_t style = 0; style <= kHighestOfferedLineStyle; ++style) {
                if (IsInteger(value, style)) lineStyle->AddAllowedValue(style);
            }
        }
        dialog.Item(kLineTabItem)->SetDefaultAllowed(false);
        return FillItems(selection, dialog, kLineItems, errorInfo);
    });
}

RWStatus InitializeEffectsTab(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeEffectsTab", errorInfo, [&] {
        // Items 51 to 54 do not depend on the kinds of fields selected, so they are filled before
        // the scan and stay filled if it fails.
        if (FillItems(selection, dialog, kEffectsFill, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        FieldKindsSeen seen;
        if (ScanForRoundedCorners(selection, seen, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        if (seen.panelStackSeen && seen.roundedShapeSeen) {
            // These three are only disabled, not initialized, so they keep the state they had
            // before.
            for (const int32_t itemId : {kCornerRadiusItem, kRoundedCornersItem, kCornersOnTopItem}) {
                dialog.Item(itemId)->SetEnabled(false);
            }
            return RWStatus::Done;
        }
        // Without a panel stack, the radius and the on-top item can still be filled from the
        // selection; only item 56 is switched off.
        if (seen.roundedShapeSeen) {
            dialog.Item(kRoundedCornersItem)->SetEnabled(false);
            return FillItems(selection, dialog, {kCornerRadiusItem, kCornersOnTopItem}, errorInfo);
        }
        // Reached whenever no rounded shape was seen, with or without a panel stack. Each item is
        // then enabled or disabled by its own property alone.
        return FillItems(selection, dialog, {kRoundedCornersItem, kCornerRadiusItem, kCornersOnTopItem}, errorInfo);
    });
}

RWStatus GetNumberChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "GetNumberChangedProps", errorInfo, [&] {
        bool categoryIsDefault = false;
        // Read alone so that `categoryIsDefault` is the category's own answer, not that of a later
        // item.
        if (ReadItems(dialog, values, {kNumberCategoryItem}, errorInfo, categoryIsDefault) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        // A category changed to the default yields the single pair (88, -1). One that was already
        // the default yields no pair, and the details are skipped in both cases.
        return categoryIsDefault ? RWStatus::Done : ReadItems(dialog, values, kNumberDetails, errorInfo);
    });
}

RWStatus GetAlignmentChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "GetAlignmentChangedProps", errorInfo, [&] {
        if (ReadItems(dialog, values, kAlignmentRead, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // Item 14 speaks for all four padding items. The test is needed here because ReadItems
        // itself does not look at the enabled state.
        return dialog.Item(*kPaddingItems.begin())->Enabled() ? ReadItems(dialog, values, kPaddingItems, errorInfo)
                                                               : RWStatus::Done;
    });
}

RWStatus GetFontChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return ReadPlainTab("GetFontChangedProps", dialog, values, kFontRead, errorInfo);
}

RWStatus GetBorderChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    // GetChangedProps has already checked that tab item 27 is enabled, so the items are read
    // without a further test.
    return ReadPlainTab("GetBorderChangedProps", dialog, values, kBorderItems, errorInfo);
}

RWStatus GetPatternsChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    // The pairs follow the list as properties 2, 3, 44 and 45, leaving out the items that did not
    // change.
    return ReadPlainTab("GetPatternsChangedProps", dialog, values, kPatternsItems, errorInfo);
}

RWStatus GetLineChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    // The allowed styles given to item 49 are not checked again here; its value is taken as the
    // dialog left it.
    return ReadPlainTab("GetLineChangedProps", dialog, values, kLineItems, errorInfo);
}

RWStatus GetEffectsChangedProps(IFormatDialog& dialog, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    // One enabled item of 51 and 53 is enough for GetChangedProps to come here, so some of the
    // items read may be disabled.
    return ReadPlainTab("GetEffectsChangedProps", dialog, values, kEffectsRead, errorInfo);
}

}  // namespace rw
