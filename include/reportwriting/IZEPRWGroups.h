#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// The chain of group-by levels of a layout as the host sees it. Every member raises a ComError
// when it fails (Item of an object that is no level among them), also once the document is gone.
class IZEPRWGroups : public virtual IUnknown {
public:
    // Whether the object may become a new level. `datasetID` is not read.
    virtual bool CanAdd(const std::string& datasetID, const std::shared_ptr<IServerObject>& object) = 0;
    // The outermost level; null when the layout has none.
    virtual std::shared_ptr<IZEPRWGroup> Child() = 0;
    virtual int32_t Count() = 0;
    // Whether the first unit of some level groups by the object.
    virtual bool Exists(const std::shared_ptr<IServerObject>& object) = 0;
    // Current() holds the levels, outermost first, as IZEPRWGroup.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Null for an ID that names nothing or a level of another layout.
    virtual std::shared_ptr<IZEPRWGroup> Item(const std::string& id) = 0;
    // A new outermost level grouping by the object; its dataset becomes the layout's default.
    virtual std::shared_ptr<IZEPRWGroup> Add(const std::string& datasetID, const std::shared_ptr<IServerObject>& object) = 0;
    // A new level outside (`position` 0) or inside (1) the level `relativeID`.
    virtual std::shared_ptr<IZEPRWGroup> Add2(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                                              const std::string& relativeID, int32_t position) = 0;
    // Moves a level outside (0) or inside (1) another; `extra` is not used.
    virtual void Move(const std::string& groupID, const std::string& relativeID, int32_t position,
                      const Variant& extra) = 0;
    // Removes a level; what it held moves up. `extra` is not used. A handler's call
    // (IZEPObservable.h) made while another call works in the layout is refused with 10
    // (errors::TemporarilyLocked) and changes nothing.
    virtual void Remove(const std::string& groupID, const Variant& extra) = 0;
};

}  // namespace rw
