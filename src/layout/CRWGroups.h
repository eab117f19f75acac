#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "layout/CRWGroupsIterator.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWGroup;
class IServerObject;
class XMLDOMElement;

// The chain of group-by levels of one layout. Each edit goes to the server first; every member
// answers status 3 with `errorInfo` when a step fails.
class CRWGroups : public virtual IRWObject {
public:
    // A new outermost level grouping by `object`.
    virtual void AddGroupAsRoot(const std::string& datasetID,
                                const std::shared_ptr<IServerObject>& object,
                                std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo,
                                RWStatus& status) = 0;
    // A new level outside (`position` 0) or inside (1) the level `relativeID`.
    virtual void AddGroupAsRelative(const std::string& datasetID,
                                    const std::shared_ptr<IServerObject>& object,
                                    const std::string& relativeID, int32_t position,
                                    std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo,
                                    RWStatus& status) = 0;
    // Re-inserts a recorded level from its "eG" element.
    virtual void AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWGroup>& newLevel,
                            ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // A new iterator over every level in pre-order.
    virtual void GetIterator(std::shared_ptr<CRWGroupsIterator>& iterator, ErrorInfoPtr& errorInfo,
                             RWStatus& status) = 0;
    // Moves level `levelID` outside (`position` 0) or inside (1) level `relativeID`. `extra` is
    // not used.
    virtual void Move(const std::string& levelID, const std::string& relativeID, int32_t position,
                      const Variant& extra, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Removes one level; what it held moves up. `extra` is not used.
    virtual void Remove(const std::string& levelID, const Variant& extra, ErrorInfoPtr& errorInfo,
                        RWStatus& status) = 0;
};

}  // namespace rw
