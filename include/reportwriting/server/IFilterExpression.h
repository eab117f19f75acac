#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

namespace server {
// Filters share their server object type with custom groups; the definition's format factory
// makes an empty one of this type.
inline constexpr int32_t kTypeFilter = 1;
}  // namespace server

// The expression of a filter: one condition text, or nothing while the filter is empty.
class IExpressionTree : public virtual IUnknown {
public:
    // The top of the expression; none while it is empty.
    virtual UnknownPtr Root() = 0;
    // The expression as text (empty for none). Both arguments are the server's display options;
    // this server has only the one form.
    virtual void GetText(bool full, int32_t options, std::string& text) = 0;
    // What the filter editor writes: the expression `text` gives, as one line (tabs and line
    // breaks become spaces) without blanks at either end; a blank text leaves no root. A text
    // whose brackets or double quotes are not closed, or that holds another control character,
    // fails with InvalidArgument and the expression stays as it was.
    virtual void SetText(const std::string& text) = 0;
};

// A filter (server object type 1): the expression that narrows what a view shows.
class IFilterExpression : public virtual IUnknown {
public:
    virtual std::shared_ptr<IExpressionTree> Expression() = 0;
};

// A grid/graph template as the view-filter dialog reads it.
class ITemplate : public virtual IUnknown {
public:
    // The filter the template's view applies; none when it has none.
    virtual std::shared_ptr<IFilterExpression> ViewFilter() = 0;
};

}  // namespace rw
