/*
 * Records an item's initial and chosen values separately, so a choice does not overwrite what
 * Initialize stored.
 */
#include "platform/dialogs/CDialogItemState.h"

namespace rw {

void CDialogItemState::Initialize(int32_t state, const Variant& value) {
    initialised_ = true;
    chosen_ = false;
    initialState_ = state;
    initialValue_ = value;
}

void CDialogItemState::Choose(int32_t state, const Variant& value) {
    chosen_ = true;
    state_ = state;
    value_ = value;
}

}  // namespace rw
