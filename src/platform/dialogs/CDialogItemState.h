#pragma once

#include <cstdint>

#include "reportwriting/Variant.h"

namespace rw {

// The state and value an item of an outside dialog was initialised with, and the user's choice.
// The dialogs that hold such items keep one each and answer the library through it. An item that
// is disabled, never initialised or left alone by the user reads back its initial state and value,
// so a reader comparing the two sees no change there.
class CDialogItemState {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // Also forgets an earlier choice: the user chooses from what was filled in last.
    void Initialize(int32_t state, const Variant& value);
    int32_t InitialState() const { return initialState_; }
    const Variant& InitialValue() const { return initialValue_; }

    // The user's choice; kept even on a disabled item, which still reads back its initial values.
    void Choose(int32_t state, const Variant& value);
    int32_t State() const { return Chosen() ? state_ : initialState_; }
    const Variant& Value() const { return Chosen() ? value_ : initialValue_; }

private:
    bool Chosen() const { return chosen_ && initialised_ && enabled_; }

    bool enabled_ = true;
    bool initialised_ = false;
    bool chosen_ = false;
    int32_t initialState_ = 0;
    Variant initialValue_;
    int32_t state_ = 0;
    Variant value_;
};

}  // namespace rw
