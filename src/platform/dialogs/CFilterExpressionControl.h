#pragma once

#include <memory>
#include <string>

#include "platform/dialogs/CFilterExpressionEditor.h"
#include "reportwriting/IFilterExpressionControl.h"

namespace rw {

// The filter-expression control stand-in: one line of text that the user types, shown through
// the editor the last set-up handed out. Tests and hosts play the user with Type.
class CFilterExpressionControl : public IFilterExpressionControl {
public:
    struct Settings {
        bool showPrompts = true;
        bool showAdvancedOptions = true;
        bool allowNewConditions = true;
        bool allowConditionChanges = true;
        bool allowConditionRemoval = true;
        bool editable = true;
        bool operator==(const Settings&) const = default;
    };

    void SetShowPrompts(bool show) override { settings_.showPrompts = show; }
    void SetShowAdvancedOptions(bool show) override { settings_.showAdvancedOptions = show; }
    void SetAllowNewConditions(bool allow) override { settings_.allowNewConditions = allow; }
    void SetAllowConditionChanges(bool allow) override { settings_.allowConditionChanges = allow; }
    void SetAllowConditionRemoval(bool allow) override { settings_.allowConditionRemoval = allow; }
    void SetEditable(bool editable) override { settings_.editable = editable; }
    // Fails (91, status 3) without a document; a new editor otherwise.
    void Initialize(const std::shared_ptr<IZEPRWDocument>& document, const std::shared_ptr<IZEPRWDataset>& dataset,
                    std::shared_ptr<IFilterExpressionEditor>& editor, ErrorInfoPtr& errorInfo,
                    RWStatus& status) override;

    // The user replaces the text shown. Raises 5 while the control is not editable or not set up.
    void Type(std::string text);
    // The text shown; empty before the first set-up.
    std::string Text() const;
    const Settings& CurrentSettings() const { return settings_; }
    // The dataset of the last set-up.
    const std::shared_ptr<IZEPRWDataset>& Dataset() const { return dataset_; }

private:
    Settings settings_;
    std::shared_ptr<IZEPRWDataset> dataset_;
    std::shared_ptr<CFilterExpressionEditor> editor_;
};

}  // namespace rw
