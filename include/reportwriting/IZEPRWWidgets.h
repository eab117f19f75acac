#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWWidget.h"

namespace rw {

// The document's widget catalogue as the host sees it: list 0 the grid/graph widgets, list 1 the
// selector widgets, each sorted by title.
class IZEPRWWidgets : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{B5A0E6D2-1C47-4F39-8E21-6D0F3A9C5E17}";

    // 0 while the catalogue could not be read; a list other than 0 or 1 raises a ComError (9).
    virtual int32_t Count(int32_t list) = 0;
    // The entry at a 1-based position; null while the catalogue could not be read. A list other
    // than 0 or 1, or a position outside the list, raises a ComError (9).
    virtual std::shared_ptr<IZEPRWWidget> Item(int32_t list, int32_t position) = 0;
};

}  // namespace rw
