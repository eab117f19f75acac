/*
 * Creates all items of a target up front, so a lookup by id needs only a range check and a shift.
 */
#include "platform/dialogs/CFormatDialogTarget.h"

#include "reportwriting/RWError.h"

namespace rw {

CFormatDialogTarget::CFormatDialogTarget(std::string name) : name_(std::move(name)) {
    for (auto& item : items_) item = std::make_shared<CFormatDialogItem>();
}

std::shared_ptr<CFormatDialogItem> CFormatDialogTarget::Shown(int32_t itemId) const {
    if (itemId < kFirstFormatItem || itemId > kLastFormatItem) throw RWError(9, "Subscript out of range");
    // The first id maps to index 0.
    return items_[static_cast<size_t>(itemId - kFirstFormatItem)];
}

}  // namespace rw
