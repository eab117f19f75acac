/*
 * Runs one formatting session on the selection: it creates the dialog, fills its items, shows it,
 * and applies the items the user changed within one undo group. A single table of seven tabs
 * drives both directions. InitializeTabs clears the mask bits of tabs the selection cannot show,
 * and the same reduced mask then goes to the dialog and to GetChangedProps, so a tab that was not
 * filled is not read back. The tab functions called through the table return here for single
 * items, through InitializeFormatProperty and AddChangedPropToCollection, where model and dialog
 * values are converted.
 */
#include "dialogs/modRWFormatDlg.h"

#include <array>

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/CRWDocument.h"
#include "core/modRWUserMessages.h"
#include "dialogs/modRWFormatDlgTitle.h"
#include "dialogs/modRWFormatDlgTabs.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "fields/RWFieldType.h"
#include "fields/panels/IRWFieldSelector.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/com/ServiceCall.h"
#include "platform/desktop/WaitPointer.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/ComponentRegistry.h"
#include "tracking/UndoGroup.h"
#include "reportwriting/IFormatDialog.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWFormatDlg";

// The items whose dialog values number the model's values differently.
struct ValueMapping {
    // A dialog item id, not a property id: 10 is the item, while the property it carries is 61.
    int32_t itemId;
    std::array<std::pair<int32_t, int32_t>, 3> modelToDialog;
};
// Each pair is {model, dialog}, read left to right when filling and right to left when reading
// back. The dialog numbers must stay distinct within a row, or the way back would pick the first
// match.
constexpr std::array<ValueMapping, 2> kValueMappings{{
    {10, {{{0, 2}, {1, 4}, {2, 3}}}},  // horizontal alignment
    {11, {{{0, 1}, {1, 2}, {2, 3}}}},  // vertical alignment
}};
// Kept out of the table because the dialog holds this item as a yes/no value instead of a number.
constexpr int32_t kTextDirectionItem = 13;
constexpr int32_t kVerticalTextDirection = -90;

const ValueMapping* MappingOf(int32_t itemId) {
    for (const auto& mapping : kValueMappings) {
        if (mapping.itemId == itemId) return &mapping;
    }
    return nullptr;
}

// A text field keeps its direction as text ("-90"), which compares with the number as the number
// it spells; a text that spells none is no direction the dialog can show.
bool IsVerticalDirection(const Variant& value) {
    // Compared as a double, so a fractional direction such as -90.5 is not rounded into a match.
    if (value.IsNumeric()) return value.ToDouble() == kVerticalTextDirection;
    if (!value.IsString()) return false;
    try {
        return ParseNumber(value.ToString()) == kVerticalTextDirection;
    } catch (const RWError&) {
        return false;
    }
}

// A number without a row in the mapping passes through unchanged, unlike in ToModelValue. For item
// 10, model 1 becomes 4, while a model value of 7 would stay 7.
Variant ToDialogValue(int32_t itemId, const Variant& value) {
    if (itemId == kTextDirectionItem) return IsVerticalDirection(value);
    const auto* mapping = MappingOf(itemId);
    if (!mapping || !value.IsNumeric()) return value;
    for (const auto& [model, dialog] : mapping->modelToDialog) {
        if (value.ToLong() == model) return dialog;
    }
    return value;
}

// Empty for a dialog value that has no model form.
Variant ToModelValue(int32_t itemId, const Variant& value) {
    // Only two directions can come back, -90 or 0. A field at another angle is shown as not
    // vertical and keeps its angle while the item is left alone, since unchanged items are not
    // written.
    if (itemId == kTextDirectionItem) return value.ToBool() ? kVerticalTextDirection : 0;
    const auto* mapping = MappingOf(itemId);
    if (!mapping) return value;
    if (!value.IsNumeric()) return Variant();
    // The reverse search: for item 10, dialog 3 gives model 2, while dialog 1 is in no pair and
    // ends in the empty result below.
    for (const auto& [model, dialog] : mapping->modelToDialog) {
        if (value.ToLong() == dialog) return model;
    }
    return Variant();
}

using TabInitializer = RWStatus (*)(CRWDocumentSelection&, IFormatDialog&, ErrorInfoPtr&);
using TabReader = RWStatus (*)(IFormatDialog&, CRWPropValues&, ErrorInfoPtr&);

// One row per tab. Probes are property ids asked of the selection, whereas tabItem and readChecks
// are item ids asked of the dialog; the two number ranges overlap, so they are easy to swap.
struct FormatTab {
    int32_t bit;
    std::array<int32_t, 2> probes;      // the second (0: none) is asked when the first answers no
    int32_t tabItem;                    // 0: the tab has none to disable
    std::array<int32_t, 2> readChecks;  // read back when either item (0: none) is enabled
    TabInitializer initialize;
    TabReader read;
};
// Row order is the order in which tabs are filled and read, and so the order of the pairs handed
// to Apply. Effects has no tab item, so it is read when item 51 or 53 is enabled, the items
// carrying its two probed properties 9 and 27. Patterns is checked through item 44 instead of its
// tab item 40.
constexpr std::array<FormatTab, 7> kTabs{{
    {formattab::Number, {88, 0}, 1, {1, 0}, InitializeNumberTab, GetNumberChangedProps},
    {formattab::Alignment, {61, 0}, 9, {9, 0}, InitializeAlignmentTab, GetAlignmentChangedProps},
    {formattab::Font, {37, 0}, 18, {18, 0}, InitializeFontTab, GetFontChangedProps},
    {formattab::Border, {11, 0}, 27, {27, 0}, InitializeBorderTab, GetBorderChangedProps},
    {formattab::Patterns, {2, 0}, 40, {44, 0}, InitializePatternsTab, GetPatternsChangedProps},
    {formattab::Line, {76, 0}, 47, {47, 0}, InitializeLineTab, GetLineChangedProps},
    {formattab::Effects, {9, 27}, 0, {51, 53}, InitializeEffectsTab, GetEffectsChangedProps},
}};

bool CanShowTab(CRWDocumentSelection& selection, const FormatTab& tab) {
    for (const int32_t probe : tab.probes) {
        if (probe != 0 && selection.CanShowProperty(probe, 1)) return true;
    }
    return false;
}

// Asks for the enabled state after the dialog has closed, so it reflects what the dialog left, not
// only what InitializeTabs set.
bool IsTabRead(IFormatDialog& dialog, const FormatTab& tab) {
    for (const int32_t item : tab.readChecks) {
        if (item != 0 && dialog.Item(item)->Enabled()) return true;
    }
    return false;
}

constexpr const char* kSelectorCaption = "Format Selector";
constexpr int32_t kSelectionCaption = 1398;

// Shows the dialog with the caller's error information as its call context. Done when accepted,
// NotApplicable when cancelled, Failed with what the dialog left in the context.
RWStatus ShowDialog(IFormatDialog& dialog, int32_t tabMask, ErrorInfoPtr& errorInfo) {
    // Null when there is no error information or it is no call context. The dialog then gets a
    // null context and `errorInfo` stays as it was.
    auto context = std::dynamic_pointer_cast<ICallContext>(errorInfo);
    UnknownPtr formatObject;
    const int32_t result =
        AskingTheUser::Run([&] { return dialog.Show(context, tabMask, formatObject); });
    // Taken over before the result is examined, so it happens on acceptance and cancellation as
    // well as on failure.
    if (context) errorInfo = context->AsErrorInfo();
    if (result == 2) return RWStatus::NotApplicable;
    // Only 2 and 3 are singled out; whatever other number the dialog returns counts as accepted.
    return result == 3 ? RWStatus::Failed : RWStatus::Done;
}

// The tab pairs go to the document's own properties with the document selected, else to the
// current layout's selection.
RWStatus Apply(CRWDocument& document, const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
               ErrorInfoPtr& errorInfo) {
    // Starts as Failed so that a change call which leaves the status alone is not taken for
    // success.
    RWStatus status = RWStatus::Failed;
    auto& selection = *document.Selection();
    const RWSelectionMode mode = selection.Mode();
    if (mode == RWSelectionMode::Document) {
        document.Properties()->ChangeProperties(values, caption, errorInfo, status);
    } else if (mode == RWSelectionMode::Fields || mode == RWSelectionMode::Subsection) {
        selection.LayoutSelection().ChangeProperties(values, caption, errorInfo, status);
    } else {
        status = RWStatus::Done;  // no tab is offered there, so nothing reaches here
    }
    return status;
}

}  // namespace

// The order matters: title and tabs are filled before the dialog is shown, and the undo group
// opens only after acceptance, so cancelling leaves no undo step.
RWStatus RWShowFormattingDialog(CRWDocument& document, int32_t tabMask, const std::string& caption,
                                ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "RWShowFormattingDialog", errorInfo, [&] {
        WaitPointer wait;
        auto& selection = *document.Selection();
        const auto dialog =
            AskingTheUser::Run([] { return CreateComponent<IFormatDialog>(clsid::FormatDialog); });
        if (InitializeTitleFormatting(selection, *dialog, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // Narrows this function's own copy of `tabMask`; the caller's value is untouched, and the
        // later steps all see the reduced mask.
        if (InitializeTabs(selection, *dialog, tabMask, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // Reached when the mask was 0 from the start or held only tab bits that were all cleared.
        // Other bits survive InitializeTabs, so with one of them set the dialog still opens.
        if (tabMask == 0) return RWStatus::NotApplicable;

        dialog->SetInitialOption(1);
        std::shared_ptr<IRWFieldSelector> selector;
        dialog->SetCaption(IsSingleSelectorSelected(selection, selector) ? kSelectorCaption
                                                                         : RWResourceText(kSelectionCaption));
        dialog->SetSecondaryOption(false);
        const RWStatus shown = ShowDialog(*dialog, tabMask, errorInfo);
        if (shown != RWStatus::Done) return shown;

        // Whatever was applied when a later step fails stays, closed as one undo step.
        UndoGroup group(document.UndoStack(), caption);
        // The title is applied directly, ahead of the tab pairs, which are only collected at this
        // point and applied together below.
        if (UpdateTitleFormatting(selection, *dialog, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        auto values = std::make_shared<CRWPropValues>();
        if (GetChangedProps(*dialog, *values, tabMask, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // An accepted dialog without changed items yields no pairs; the property change is then
        // skipped and the result is still Done.
        if (values->Count() > 0 && Apply(document, values, caption, errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        group.Close();
        return RWStatus::Done;
    });
}

RWStatus InitializeTabs(CRWDocumentSelection& selection, IFormatDialog& dialog, int32_t& tabMask,
                        ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeTabs", errorInfo, [&] {
        for (const auto& tab : kTabs) {
            // A tab the caller did not ask for is passed over entirely, so its tab item is not
            // disabled here.
            if ((tabMask & tab.bit) == 0) continue;
            if (CanShowTab(selection, tab)) {
                if (tab.initialize(selection, dialog, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
                continue;
            }
            // Without this the dialog would be told to show the tab and GetChangedProps could read
            // items that were not filled.
            tabMask &= ~tab.bit;
            if (tab.tabItem != 0) dialog.Item(tab.tabItem)->SetEnabled(false);
        }
        return RWStatus::Done;
    });
}

RWStatus GetChangedProps(IFormatDialog& dialog, CRWPropValues& values, int32_t tabMask, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "GetChangedProps", errorInfo, [&] {
        for (const auto& tab : kTabs) {
            // The mask is tested first, so the dialog is not asked about items of tabs that were
            // left out.
            if ((tabMask & tab.bit) == 0 || !IsTabRead(dialog, tab)) continue;
            if (tab.read(dialog, values, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

bool IsSingleSelectorSelected(CRWDocumentSelection& selection, std::shared_ptr<IRWFieldSelector>& selector) {
    try {
        auto& layoutSelection = selection.LayoutSelection();
        // The mode is tested first, so the selected fields are fetched only when fields are what
        // is selected.
        if (layoutSelection.Mode() != RWSelectionMode::Fields || layoutSelection.SelectedFields()->Count() != 1) {
            return false;
        }
        const auto field = layoutSelection.SelectedField();
        if (!field || field->FieldType() != RWFieldType::Selector) return false;
        const auto found = RWCastToFieldSelector(field);
        if (!found) return false;
        // Assigned after the last check that can answer no, which keeps the caller's pointer
        // intact on the other paths.
        selector = found;
        return true;
    } catch (...) {
        try {
            ReportCurrentError(kModule, "IsSingleSelectorSelected");
        } catch (...) {
            // A reporter that fails leaves nothing more to tell.
        }
        return false;
    }
}

RWStatus InitializeFormatProperty(CRWDocumentSelection& selection, int32_t propertyId, IFormatDialogTarget& target,
                                  int32_t itemId, ErrorInfoPtr& errorInfo, bool defaultAllowed, bool useDefault) {
    return RunTracedStatus(kModule, "InitializeFormatProperty", errorInfo, [&] {
        const auto item = target.Item(itemId);
        Variant common;
        // Answers two questions at once: false means no selected object has the property, and true
        // with an empty `common` means they have it but disagree.
        if (!selection.CanShowProperty2(propertyId, 1, common)) {
            // Returns before Initialize, so the item keeps the state and flags it had before this
            // call.
            item->SetEnabled(false);
            return RWStatus::Done;
        }
        item->SetEnabled(true);
        item->SetDefaultAllowed(defaultAllowed);
        const bool mixed = common.IsEmpty();
        item->SetMixedAllowed(mixed);
        // Disagreement wins over `useDefault`. Otherwise the value goes in using the dialog's
        // numbering: a shared horizontal alignment of 1 starts item 10 at 4.
        if (mixed) {
            item->Initialize(formatitemstate::Mixed);
        } else if (useDefault) {
            item->Initialize(formatitemstate::Default);
        } else {
            item->Initialize(formatitemstate::Value, ToDialogValue(itemId, common));
        }
        return RWStatus::Done;
    });
}

RWStatus AddChangedPropToCollection(IFormatDialogTarget& target, int32_t itemId, int32_t propertyId,
                                    CRWPropValues& values, ErrorInfoPtr& errorInfo, bool& defaultSeen) {
    return RunTracedStatus(kModule, "AddChangedPropToCollection", errorInfo, [&] {
        const auto item = target.Item(itemId);
        RWStatus status = RWStatus::Done;
        switch (item->State()) {
            case formatitemstate::Value:
                // Both sides are in dialog numbering, so conversion waits until a difference is
                // found. If item 10 starts at 4 and ends at 3, the pair (61, 2) is added. An item
                // that started mixed or default has no starting value to match, so its value is
                // added even if it equals what some objects already hold.
                if (item->InitialState() == formatitemstate::Value && VariantEquals(item->Value(), item->InitialValue())) {
                    break;
                }
                values.Add(propertyId, ToModelValue(itemId, item->Value()), errorInfo, status);
                break;
            case formatitemstate::Default:
                // Set even when the item started in the default state and no pair is added. It is
                // not reset here, so the caller must clear it before each item whose answer it
                // needs.
                defaultSeen = true;
                if (item->InitialState() != formatitemstate::Default) {
                    values.Add(propertyId, Variant(static_cast<int16_t>(-1)), errorInfo, status);
                }
                break;
            default: break;
        }
        return status;
    });
}

}  // namespace rw
