/*
 * Checks the state and value a properties dialog item starts with, then either passes them to the
 * item's state or reports error 5 through the context.
 */
#include "platform/dialogs/CPropertiesDialogItem.h"

#include "reportwriting/RWError.h"

namespace rw {

namespace {

constexpr int32_t kInvalidCall = 5;

}  // namespace

void CPropertiesDialogItem::Initialize(int32_t state, std::shared_ptr<ICallContext>& context, const Variant& value,
                                       int32_t& status) {
    const bool valid = state == propertiesitemstate::NoCommonValue ||
                       (state == propertiesitemstate::Value && !value.IsMissing());
    if (!valid) {
        context = ErrorInfo::From(RWError(kInvalidCall, "Invalid procedure call or argument", "PropertiesDialog"));
        status = 3;
        return;
    }
    // A value passed along with NoCommonValue is dropped; the item's state gets a default Variant
    // instead.
    state_.Initialize(state, state == propertiesitemstate::Value ? value : Variant());
    status = 1;
}

}  // namespace rw
