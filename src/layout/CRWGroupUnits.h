#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWGroupUnitsFace;
class CRWDocument;
class CRWGroupUnit;
class CRWStringConcatenator;

// The grouping objects of one group-by level, in order: its units are its registry children and
// it keeps no list of its own. The members with a status answer 3 with `errorInfo` at the first
// failing step, keeping what was registered before unless they say otherwise.
class CRWGroupUnits : public virtual IRWObject, public RWLifetime {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the object has left the registry.
    std::shared_ptr<CRWGroupUnitsFace> Face();
    RWObjectType ObjectType() override { return RWObjectType::GroupUnits; }

    // Binds the collection to `document`; an empty `id` takes the document's next ID. Status 1.
    void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    int32_t Count();
    // Null when no unit has that ID (exact).
    std::shared_ptr<CRWGroupUnit> ItemByID(const std::string& id);
    // Null outside 1..Count.
    std::shared_ptr<CRWGroupUnit> ItemByIndex(int32_t index);
    // The registry's iterator over the units, in order.
    std::shared_ptr<IZEPIterator> GetIterator();
    // Sets `found` when some unit's sort object has the object's ID (exact); leaves it otherwise.
    void Exists(const std::shared_ptr<IServerObject>& object, bool& found, ErrorInfoPtr& errorInfo, RWStatus& status);

    // One unit per server unit; unit i takes sort entry i, and units past the last entry (or all,
    // with an empty sort list) take none.
    void Load(const std::shared_ptr<IGroupByUnitList>& units, ErrorInfoPtr& errorInfo, RWStatus& status);
    // One unit per "eGU" below the "eGUs" element, with the IDs written in it.
    void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the unit of an "eGU" element and adds its object to the level on the server. When
    // the server refuses, the unit leaves the registry again and `unit` stays null. Nothing is
    // logged or notified.
    void AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWGroupUnit>& unit, ErrorInfoPtr& errorInfo,
                    RWStatus& status);
    // Empties the sort list, then adds each unit's entry in order.
    void Save(const std::shared_ptr<ISortList>& sortList, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends "eGUs" with one "eGU" per unit.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates the units with `mode`, then leaves the registry in every mode. Never raises.
    void Terminate(TerminateMode mode);

private:
    CRWDocument* document_ = nullptr;  // the document owns its registry and so its collections
    std::string id_;
    std::weak_ptr<CRWGroupUnitsFace> face_;
};

}  // namespace rw
