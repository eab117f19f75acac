#pragma once

#include <vector>

#include "platform/dialogs/CDialogItemState.h"
#include "reportwriting/IFormatDialog.h"

namespace rw {

// One item of the formatting dialog stand-in. Besides the library's interface it shows the script
// what the library offered (DefaultAllowed, MixedAllowed, AllowedValues) and takes the user's
// choice (Choose).
class CFormatDialogItem : public IFormatDialogItem {
public:
    void SetDefaultAllowed(bool allowed) override { defaultAllowed_ = allowed; }
    void SetMixedAllowed(bool allowed) override { mixedAllowed_ = allowed; }
    bool Enabled() const override { return state_.Enabled(); }
    void SetEnabled(bool enabled) override { state_.SetEnabled(enabled); }
    Variant InitialValue() const override { return state_.InitialValue(); }
    int32_t InitialState() const override { return state_.InitialState(); }
    Variant Value() const override { return state_.Value(); }
    int32_t State() const override { return state_.State(); }
    void Initialize(int32_t state, const Variant& value = Variant()) override { state_.Initialize(state, value); }
    void AddAllowedValue(int32_t value) override { allowedValues_.push_back(value); }

    bool DefaultAllowed() const { return defaultAllowed_; }
    bool MixedAllowed() const { return mixedAllowed_; }
    const std::vector<int32_t>& AllowedValues() const { return allowedValues_; }
    void Choose(int32_t state, const Variant& value = Variant()) { state_.Choose(state, value); }

private:
    CDialogItemState state_;
    bool defaultAllowed_ = false;
    bool mixedAllowed_ = false;
    std::vector<int32_t> allowedValues_;
};

}  // namespace rw
