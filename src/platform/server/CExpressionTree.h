#pragma once

#include <memory>
#include <string>

#include "reportwriting/server/IFilterExpression.h"

namespace rw::server {

// The expression of a filter made by this server: one condition text, kept as the editor wrote
// it, or none. Its root is a token that changes whenever the text does.
class CExpressionTree : public IExpressionTree {
public:
    UnknownPtr Root() override { return root_; }
    void GetText(bool full, int32_t options, std::string& text) override;
    void SetText(const std::string& text) override;

    // A tree of its own with the same expression.
    std::shared_ptr<CExpressionTree> Copy() const;
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    UnknownPtr root_;
};

}  // namespace rw::server
