/*
 * Puts the title-bar properties into a separate target of the format dialog and later collects the
 * changed ones and applies them to the layout selection. Both procedures first ask the selection
 * whether property 142 can be shown and leave the dialog alone when it cannot. The resource text
 * that names the target on creation is also the key by which the update finds it, so the fill has
 * to come first on the same dialog.
 */
#include "dialogs/modRWFormatDlgTitle.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "dialogs/modRWFormatDlg.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/IFormatDialog.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWFormatDlg";
constexpr int32_t kShowTitleBar = 142;
constexpr int32_t kTitleTargetName = 7747;
constexpr int32_t kTitleTabs = formattab::Alignment | formattab::Font | formattab::Border | formattab::Patterns;
constexpr int32_t kWordWrapItem = 12;
constexpr int32_t kBorderTabItem = 27;

struct TitleItem {
    int32_t itemId;
    int32_t propertyId;
};
// In the order the target is filled.
constexpr std::array<TitleItem, 22> kTitleItems{{
    {41, 149}, {44, 150}, {28, 152}, {29, 153}, {32, 154}, {33, 155}, {34, 156}, {35, 157},
    {36, 158}, {37, 159}, {19, 163}, {20, 161}, {21, 164}, {22, 160}, {23, 162}, {24, 165},
    {25, 166}, {26, 168}, {45, 169}, {46, 170}, {10, 172}, {11, 173},
}};
// Read back in ascending property order, which is the order the changes are applied in.
constexpr auto kTitleReadOrder = [] {
    // Sorting a copy keeps each item with its property, so a row added to kTitleItems is read back
    // as well. Properties 160 to 164, for example, come from items 22, 20, 23, 19 and 21 in that
    // order.
    auto items = kTitleItems;
    std::sort(items.begin(), items.end(), [](const TitleItem& a, const TitleItem& b) { return a.propertyId < b.propertyId; });
    return items;
}();

bool HasTitleBar(CRWDocumentSelection& selection) { return selection.CanShowProperty(kShowTitleBar, 1); }

}  // namespace

RWStatus InitializeTitleFormatting(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeTitleFormatting", errorInfo, [&] {
        if (!HasTitleBar(selection)) return RWStatus::Done;
        const auto target = dialog.AddTarget(RWResourceText(kTitleTargetName));
        for (const auto& row : kTitleItems) {
            if (InitializeFormatProperty(selection, row.propertyId, *target, row.itemId, errorInfo, false, false) ==
                RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        target->SetName(RWResourceText(kTitleTargetName));
        // Items 12 and 27 have no row in kTitleItems, so the loop above does not set them up.
        target->Item(kWordWrapItem)->SetEnabled(false);
        target->Item(kBorderTabItem)->SetDefaultAllowed(false);
        target->SetTabs(kTitleTabs);
        return RWStatus::Done;
    });
}

RWStatus UpdateTitleFormatting(CRWDocumentSelection& selection, IFormatDialog& dialog, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "UpdateTitleFormatting", errorInfo, [&] {
        if (!HasTitleBar(selection)) return RWStatus::Done;
        auto values = std::make_shared<CRWPropValues>();
        const auto target = dialog.Target(RWResourceText(kTitleTargetName));
        for (const auto& row : kTitleReadOrder) {
            // Needed as an output argument; its answer is not used here.
            bool defaultSeen = false;
            if (AddChangedPropToCollection(*target, row.itemId, row.propertyId, *values, errorInfo, defaultSeen) ==
                RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        // Starts as Failed, so a call that leaves it unset is not taken for success.
        RWStatus status = RWStatus::Failed;
        selection.LayoutSelection().ChangeProperties(values, {}, errorInfo, status);
        return status;
    });
}

}  // namespace rw
