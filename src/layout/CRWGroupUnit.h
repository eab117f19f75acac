#pragma once

#include <memory>
#include <string>

#include "core/IRWHostFaced.h"
#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWGroupUnitFace;
class CRWDocument;
class CRWGroup;
class CRWSort;
class CRWStringConcatenator;

// One grouping object of a group-by level; its sort (its registry child) orders the groups. The
// members with a status answer 3 with `errorInfo` at the first failing step, keeping what was
// registered before.
class CRWGroupUnit : public virtual IRWObject, public IRWHostFaced, public RWLifetime {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the object has left the registry.
    std::shared_ptr<CRWGroupUnitFace> Face();
    UnknownPtr HostFace() override;
    RWObjectType ObjectType() override { return RWObjectType::GroupUnit; }

    // Binds the unit to `document`; an empty `id` takes the document's next ID. Status 1.
    void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The level above the unit, looked up on every call; null outside a level.
    std::shared_ptr<CRWGroup> Group();
    // Null before the unit is loaded.
    std::shared_ptr<CRWSort> Sort();

    // Makes the sort of the server's unit, from `entry` (null: the object's default order).
    void Load(const std::shared_ptr<IGroupByUnit>& unit, const std::shared_ptr<ISortSource>& entry,
              ErrorInfoPtr& errorInfo, RWStatus& status);
    // Makes the sort from the first "eS" below the "eGU" element. Status 3 when there is none.
    void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Adds the sort's entry to the server's sort list.
    void Save(const std::shared_ptr<ISortList>& sortList, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends "eGU" holding the sort's "eS".
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates the sort with `mode`; unless `mode` is 0 leaves the registry. Never raises.
    void Terminate(TerminateMode mode);

private:
    CRWDocument* document_ = nullptr;  // the document owns its registry and so its units
    std::string id_;
    std::weak_ptr<CRWGroupUnitFace> face_;
};

}  // namespace rw
