#pragma once

#include <optional>

#include "platform/dialogs/CDialogItemState.h"
#include "reportwriting/IPropertiesDialog.h"

namespace rw {

// The numeric range the library handed the dialog for an item.
struct PropertiesDialogRange {
    int32_t tab = 0;
    int32_t decimals = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double increment = 0.0;
};

// One item of the properties dialog stand-in. Besides the library's interface it shows the script
// the range it was given and takes the user's choice (Choose).
class CPropertiesDialogItem : public IPropertiesDialogItem {
public:
    void Initialize(int32_t state, std::shared_ptr<ICallContext>& context, const Variant& value,
                    int32_t& status) override;
    bool Enabled() const override { return state_.Enabled(); }
    void SetEnabled(bool enabled) override { state_.SetEnabled(enabled); }
    Variant Value() const override { return state_.Value(); }
    int32_t State() const override { return state_.State(); }
    Variant InitialValue() const override { return state_.InitialValue(); }
    int32_t InitialState() const override { return state_.InitialState(); }

    void Choose(int32_t state, const Variant& value = Variant()) { state_.Choose(state, value); }
    const std::optional<PropertiesDialogRange>& Range() const { return range_; }
    void SetRange(const PropertiesDialogRange& range) { range_ = range; }

private:
    CDialogItemState state_;
    std::optional<PropertiesDialogRange> range_;
};

}  // namespace rw
