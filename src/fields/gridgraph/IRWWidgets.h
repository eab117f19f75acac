#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// One entry of the widget catalogue (CRWWidget), as the property-set procedures read it.
class IRWWidget : public virtual IUnknown {
public:
    // The widget's class name (the entry's "fqcn" attribute).
    virtual std::string Fqcn() const = 0;
    // The entry's "rslPath" attribute.
    virtual std::string RslPath() const = 0;
    // Whether the widget is an application (the entry's "isApp" attribute).
    virtual bool IsApp() const = 0;
    // The localised title, as the catalogue sorts and offers it.
    virtual std::string Title() const = 0;
};

// The document's widget catalogue (CRWWidgets): list 0 the grid/graph widgets, list 1 the selector
// widgets, each sorted by title.
class IRWWidgets : public virtual IUnknown {
public:
    // 0 while the list was never built; a list other than 0 or 1 raises 9.
    virtual int32_t Count(int32_t list) const = 0;
    // The entry at a 1-based position; null while the list was never built; a list other than 0
    // or 1, or a position outside the list, raises 9.
    virtual std::shared_ptr<IRWWidget> Item(int32_t list, int32_t position) const = 0;
    // Whether some grid/graph widget accepts secondary data providers. Never fails.
    virtual bool SupportsSecondaryProviders() const = 0;
};

}  // namespace rw
