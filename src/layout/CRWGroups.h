#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "layout/CRWGroupsIterator.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWBody;
class CRWDocument;
class CRWGroup;
class CRWGroupsFace;
class CRWLayout;
class CRWStringConcatenator;
class IServerObject;
class XMLDOMElement;

// The anchor of a layout's chain of group-by levels: its one registry child is the outermost level,
// or the body when the layout has none. The members with a status answer 3 with `errorInfo` when a
// step fails, keeping what was done before. The members stay virtual so that tests can stand in
// for the chain.
class CRWGroups : public virtual IRWObject {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Groups; }
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the anchor has left the registry.
    std::shared_ptr<CRWGroupsFace> Face();

    // Binds the anchor to `document`; an empty `id` takes the document's next ID. Status 1.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // The owning layout (the registry parent), looked up once; null outside a layout.
    virtual std::shared_ptr<CRWLayout> Layout();
    // The outermost level; null when the layout has none.
    virtual std::shared_ptr<CRWGroup> GetChild();
    // The body when it hangs right under the anchor (the layout has no level); null otherwise.
    virtual std::shared_ptr<CRWBody> GetBody();
    // The level `id` of this chain; null for no object or a level of another layout. Raises 13
    // for an object that is no level.
    virtual std::shared_ptr<CRWGroup> Item(const std::string& id);
    // The number of levels; 0 when they cannot be walked.
    virtual int32_t Count();
    // Sets `exists` when the first unit of some level groups by the object (IDs compared exactly);
    // leaves it otherwise.
    virtual void Exists(const std::shared_ptr<IServerObject>& object, bool& exists, ErrorInfoPtr& errorInfo,
                        RWStatus& status);
    // Whether the object may become a new level: an attribute, a consolidation or a custom group,
    // not grouped by yet, held by some dataset of the document (a layout without levels or detail
    // sorts) or by the layout's default dataset (otherwise; false without one). `datasetID` is not
    // read. Status 1 whatever the answer.
    virtual void CanAdd(const std::string& datasetID, const std::shared_ptr<IServerObject>& object, bool& canAdd,
                        ErrorInfoPtr& errorInfo, RWStatus& status);
    // A new iterator over every level in pre-order, outermost first.
    virtual void GetIterator(std::shared_ptr<CRWGroupsIterator>& iterator, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Writes the levels and the body into the server definition; stops at the first failure.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends "eGs": every level's "eG" with its sections, outermost first, then the body's
    // fragment.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates the chain with `mode`; unless the whole document goes the anchor also leaves the
    // registry. Never raises.
    virtual void Terminate(TerminateMode mode);

    // ---- Edits of the chain. Until they are built each fails with status 3 (error 5) and changes
    // nothing. ----
    // A new outermost level grouping by `object`.
    virtual void AddGroupAsRoot(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                                std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A new level outside (`position` 0) or inside (1) the level `relativeID`.
    virtual void AddGroupAsRelative(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                                    const std::string& relativeID, int32_t position,
                                    std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo,
                                    RWStatus& status);
    // Re-inserts a recorded level from its "eG" element.
    virtual void AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWGroup>& newLevel,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves level `levelID` outside (`position` 0) or inside (1) level `relativeID`. `extra` is
    // not used.
    virtual void Move(const std::string& levelID, const std::string& relativeID, int32_t position,
                      const Variant& extra, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes one level; what it held moves up. `extra` is not used.
    virtual void Remove(const std::string& levelID, const Variant& extra, ErrorInfoPtr& errorInfo,
                        RWStatus& status);

private:
    CRWDocument* document_ = nullptr;  // the document owns its registry and so the anchor
    std::weak_ptr<CRWLayout> layout_;
    std::weak_ptr<CRWGroupsFace> face_;
    std::string id_;
};

}  // namespace rw
