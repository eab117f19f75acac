/*
 * Holds the items, lists and flags the library fills in and runs the script over them on Show.
 * Items come into being on first access, so asking for one, even from the script, makes Filled
 * true for it.
 */
#include "platform/dialogs/CPropertiesDialog.h"

#include "reportwriting/RWError.h"

namespace rw {

namespace {

constexpr int32_t kCancelled = 2;
constexpr int32_t kInvalidCall = 5;

}  // namespace

CPropertiesDialog::CPropertiesDialog(Script script) : script_(std::move(script)) {
    for (auto& list : lists_) list = std::make_shared<CPropertiesDialogList>();
}

std::shared_ptr<CPropertiesDialogItem> CPropertiesDialog::Shown(int32_t itemId) {
    if (itemId < 0) throw RWError(9, "Subscript out of range");
    auto& item = items_[itemId];
    if (!item) item = std::make_shared<CPropertiesDialogItem>();
    return item;
}

void CPropertiesDialog::SetRange(int32_t tab, int32_t itemId, int32_t decimals, double minimum, double maximum,
                                 double increment) {
    // Checked before Shown is called, so a refused range creates no item.
    if (decimals != 0 && decimals != 2 && decimals != 4) {
        throw RWError(kInvalidCall, "Invalid procedure call or argument");
    }
    Shown(itemId)->SetRange({tab, decimals, minimum, maximum, increment});
}

void CPropertiesDialog::Show(std::shared_ptr<ICallContext>& context, int32_t& tabs, int32_t& result) {
    shown_ = true;
    // Recorded before the script runs, since the script may change the mask.
    shownTabs_ = tabs;
    result = script_ ? script_(*this, tabs, context) : kCancelled;
}

}  // namespace rw
