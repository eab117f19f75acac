#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IFilterExpressionControl.h"

namespace rw {

// The editor of the filter-expression control stand-in: the text the control shows, and whether
// the user changed it since it was loaded or the change was cleared.
class CFilterExpressionEditor : public IFilterExpressionEditor {
public:
    int32_t ChangeState() override { return changed_ ? 1 : 0; }
    void ClearChangeState() override { changed_ = false; }
    void LoadExpression(const std::shared_ptr<IExpressionTree>& expression, ErrorInfoPtr& errorInfo,
                        RWStatus& status) override;
    void SaveExpression(const std::shared_ptr<IExpressionTree>& expression, ErrorInfoPtr& errorInfo,
                        RWStatus& status) override;

    // What the user typed in place of the text shown.
    void Type(std::string text);
    const std::string& Text() const { return shown_; }

private:
    std::string shown_;
    bool changed_ = false;
};

}  // namespace rw
