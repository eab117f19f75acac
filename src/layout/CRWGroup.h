#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWLayout;
class CRWStringConcatenator;

// A group-by level of a layout: its group header and footer sections, its grouping objects and,
// inside it, the next inner level or the body.
class CRWGroup : public virtual IRWObject {
public:
    // What undo captions call the level.
    virtual std::string Caption() = 0;
    // The layout the level belongs to; null when it stands in no layout.
    virtual std::shared_ptr<CRWLayout> Layout() = 0;
    // Whether the subsections of the level's header and footer lie side by side.
    virtual bool RenderChildrenHorizontally() = 0;
    // A different style (0-3) is sent to the server first.
    virtual void SetPageByStyle(int32_t style) = 0;
    // Appends the level's "eG" element; with `sectionsFlag` -1 it holds the group header and footer
    // sections, with any other value it holds none. Status 3 with `errorInfo` on failure.
    virtual void SaveToXML(int32_t sectionsFlag, CRWStringConcatenator& buffer,
                           ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

}  // namespace rw
