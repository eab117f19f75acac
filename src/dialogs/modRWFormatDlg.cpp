#include "dialogs/modRWFormatDlg.h"

#include <array>

#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"
#include "editing/CRWDocumentSelection.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/IFormatDialog.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWFormatDlg";

// The items whose dialog values number the model's values differently.
struct ValueMapping {
    int32_t itemId;
    std::array<std::pair<int32_t, int32_t>, 3> modelToDialog;
};
constexpr std::array<ValueMapping, 2> kValueMappings{{
    {10, {{{0, 2}, {1, 4}, {2, 3}}}},  // horizontal alignment
    {11, {{{0, 1}, {1, 2}, {2, 3}}}},  // vertical alignment
}};
constexpr int32_t kTextDirectionItem = 13;
constexpr int32_t kVerticalTextDirection = -90;

const ValueMapping* MappingOf(int32_t itemId) {
    for (const auto& mapping : kValueMappings) {
        if (mapping.itemId == itemId) return &mapping;
    }
    return nullptr;
}

Variant ToDialogValue(int32_t itemId, const Variant& value) {
    if (itemId == kTextDirectionItem) return value.IsNumeric() && value.ToLong() == kVerticalTextDirection;
    const auto* mapping = MappingOf(itemId);
    if (!mapping || !value.IsNumeric()) return value;
    for (const auto& [model, dialog] : mapping->modelToDialog) {
        if (value.ToLong() == model) return dialog;
    }
    return value;
}

// Empty for a dialog value that has no model form.
Variant ToModelValue(int32_t itemId, const Variant& value) {
    if (itemId == kTextDirectionItem) return value.ToBool() ? kVerticalTextDirection : 0;
    const auto* mapping = MappingOf(itemId);
    if (!mapping) return value;
    if (!value.IsNumeric()) return Variant();
    for (const auto& [model, dialog] : mapping->modelToDialog) {
        if (value.ToLong() == dialog) return model;
    }
    return Variant();
}

}  // namespace

RWStatus RWShowFormattingDialog(CRWDocument& document, int32_t tabMask, const std::string& caption,
                                ErrorInfoPtr& errorInfo) {
    return Trapped(kModule, "RWShowFormattingDialog", errorInfo, [&] {
        return RWDialogs().ShowFormattingDialog(document, tabMask, caption, errorInfo);
    });
}

RWStatus InitializeFormatProperty(CRWDocumentSelection& selection, int32_t propertyId, IFormatDialogTarget& target,
                                  int32_t itemId, ErrorInfoPtr& errorInfo, bool defaultAllowed, bool useDefault) {
    return RunTracedStatus(kModule, "InitializeFormatProperty", errorInfo, [&] {
        const auto item = target.Item(itemId);
        Variant common;
        if (!selection.CanShowProperty2(propertyId, 1, common)) {
            item->SetEnabled(false);
            return RWStatus::Done;
        }
        item->SetEnabled(true);
        item->SetDefaultAllowed(defaultAllowed);
        const bool mixed = common.IsEmpty();
        item->SetMixedAllowed(mixed);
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
                if (item->InitialState() == formatitemstate::Value && VariantEquals(item->Value(), item->InitialValue())) {
                    break;
                }
                values.Add(propertyId, ToModelValue(itemId, item->Value()), errorInfo, status);
                break;
            case formatitemstate::Default:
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
