#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IFilterExpression.h"

namespace rw {

class IZEPRWDataset;
class IZEPRWDocument;

namespace clsid {
inline constexpr std::string_view FilterExpressionControl = "{3E0B5F7A-92C4-4D61-8A3E-C71F0D24B96E}";
}

// What edits one filter expression inside the control; the control hands out a new one each time
// it is set up.
class IFilterExpressionEditor : public virtual IUnknown {
public:
    // 1 once the user changed the expression shown, else 0.
    virtual int32_t ChangeState() = 0;
    virtual void ClearChangeState() = 0;
    // Shows `expression` (none: an empty one) and counts it as unchanged; status 3 with the
    // error when it cannot be read.
    virtual void LoadExpression(const std::shared_ptr<IExpressionTree>& expression, ErrorInfoPtr& errorInfo,
                                RWStatus& status) = 0;
    // Writes the expression shown into `expression`; status 3 with the error, `expression`
    // unchanged, when there is none or it refuses what is shown.
    virtual void SaveExpression(const std::shared_ptr<IExpressionTree>& expression, ErrorInfoPtr& errorInfo,
                                RWStatus& status) = 0;
};

// The outside control that shows and edits a filter expression on a form.
class IFilterExpressionControl : public virtual IUnknown {
public:
    // The five settings, in the order the form sets them.
    virtual void SetShowPrompts(bool show) = 0;
    virtual void SetShowAdvancedOptions(bool show) = 0;
    virtual void SetAllowNewConditions(bool allow) = 0;
    virtual void SetAllowConditionChanges(bool allow) = 0;
    virtual void SetAllowConditionRemoval(bool allow) = 0;
    // The flag the form reaches by name: whether the user may type at all.
    virtual void SetEditable(bool editable) = 0;
    // Sets the control up for `document` and the dataset whose objects it offers (none: no
    // dataset) and hands back the editor that now works in it; status 3 with the error, and the
    // editor left as it was, when it cannot be set up.
    virtual void Initialize(const std::shared_ptr<IZEPRWDocument>& document,
                            const std::shared_ptr<IZEPRWDataset>& dataset,
                            std::shared_ptr<IFilterExpressionEditor>& editor, ErrorInfoPtr& errorInfo,
                            RWStatus& status) = 0;
};

}  // namespace rw
