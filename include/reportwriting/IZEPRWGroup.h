#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/IZEPRWSort.h"
#include "reportwriting/server/IGroupByInformation.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// One grouping object of a group-by level.
class IZEPRWGroupUnit : public virtual IUnknown {
public:
    // The sort that orders the level's groups by the unit's object; null before it is loaded.
    virtual std::shared_ptr<IZEPRWSort> Sort() = 0;
};

// The grouping objects of a group-by level, in order. Every member raises a ComError when it
// fails, also once the document is gone.
class IZEPRWGroupUnits : public virtual IUnknown {
public:
    virtual int32_t Count() = 0;
    // Whether some unit groups by an object of that ID (exact).
    virtual bool Exists(const std::shared_ptr<IServerObject>& object) = 0;
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Null when no unit has that ID.
    virtual std::shared_ptr<IZEPRWGroupUnit> Item(const std::string& id) = 0;
};

// A group-by level of a layout as the host sees it. Every member raises a ComError when it fails,
// also once the document is gone; a part the level does not have answers null.
class IZEPRWGroup : public virtual IUnknown {
public:
    virtual std::string Caption() = 0;
    // The next inner level.
    virtual std::shared_ptr<IZEPRWGroup> Child() = 0;
    // The body's sections; null on every level but the innermost.
    virtual std::shared_ptr<IZEPRWSection> Detail() = 0;
    virtual std::shared_ptr<IZEPRWSection> DetailFooter() = 0;
    virtual std::shared_ptr<IZEPRWSection> DetailHeader() = 0;
    // The level's elements in the live document, reached along the current elements of the outer
    // levels; null when the walk does not reach the level (never raises).
    virtual std::shared_ptr<IElementList> Elements() = 0;
    virtual std::shared_ptr<IZEPRWSection> GroupFooter() = 0;
    virtual std::shared_ptr<IZEPRWSection> GroupHeader() = 0;
    virtual std::string ID() = 0;
    // The owning layout; null while there is none.
    virtual UnknownPtr Layout() = 0;
    virtual std::shared_ptr<IZEPRWGroup> Next() = 0;
    virtual int32_t PageByStyle() = 0;
    // Makes the element the level's current one on the server; null does nothing.
    virtual void SetCurrentElement(const std::shared_ptr<IElement>& element) = 0;
    virtual int32_t KeepGroupTogether() = 0;
    virtual void SetKeepGroupTogether(int32_t value) = 0;
    virtual bool PageBreakBetweenGroups() = 0;
    virtual void SetPageBreakBetweenGroups(bool value) = 0;
    virtual bool RestartPageNumbering() = 0;
    virtual void SetRestartPageNumbering(bool value) = 0;
    virtual std::shared_ptr<IZEPRWGroupUnits> Units() = 0;
};

}  // namespace rw
