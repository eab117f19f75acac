#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IRWObject.h"
#include "core/RWLifetime.h"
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
class HeldWork;
class IServerObject;
class IServerObjectList;
class XMLDOMElement;

// The anchor of a layout's chain of group-by levels: its one registry child is the outermost level,
// or the body when the layout has none. The members with a status answer 3 with `errorInfo` when a
// step fails, keeping what was done before. The members stay virtual so that tests can stand in
// for the chain.
class CRWGroups : public virtual IRWObject, public RWLifetime {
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

    // ---- Edits of the chain ----
    // Each edit answers 3 with nothing changed for bad input (an ID that names no level of this
    // chain, a position other than 0 and 1, a level moved relative to itself or into its own inner
    // chain, an object `CanAdd` refuses: resource 10733's text). The adds, the re-insert and the
    // removal hold the notifications back and pause recording, and give both back on every path.
    // A new outermost level grouping by `object`. A `datasetID` other than the default dataset's
    // makes that dataset the default first (an undo step of its own); one the document lacks
    // fails. A change of default dataset that fails, or an add that fails after it, answers 3
    // with neither made.
    virtual void AddGroupAsRoot(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                                std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A new level outside (`position` 0) or inside (1) the level `relativeID`.
    virtual void AddGroupAsRelative(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                                    const std::string& relativeID, int32_t position,
                                    std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo,
                                    RWStatus& status);
    // Re-inserts a recorded level from its "eG" element, under its recorded ID, between its
    // recorded parent ("aPID": a level or the anchor) and that parent's child. Logs nothing.
    virtual void AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWGroup>& newLevel,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves level `levelID` outside (`position` 0) or inside (1) level `relativeID`. `extra` is
    // not used. Logs no command.
    virtual void Move(const std::string& levelID, const std::string& relativeID, int32_t position,
                      const Variant& extra, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes one level; what it held moves up. The server is told first: a refusal changes
    // nothing. `extra` is not used.
    virtual void Remove(const std::string& levelID, const Variant& extra, ErrorInfoPtr& errorInfo,
                        RWStatus& status);
    // Removes every level whose grouping object the default dataset no longer holds, each
    // validated once; nothing without a default dataset. Status 3 at the first failed removal.
    // The layout's lists are rebuilt once, after the last removal, and each removal's
    // notification follows that rebuild.
    virtual void RemoveOutstandingGroups(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Marks the group header and footer below the new group-by node `key` expanded in the server
    // definition. Status 3 for a key no tree holds.
    virtual void ExpandGroupHeaderAndFooter(const std::string& key, ErrorInfoPtr& errorInfo, RWStatus& status);

private:
    // Where a new level goes: the server position, and the registry object it wraps.
    struct Place {
        int32_t serverPosition;
        std::string wrappedID;
    };
    // Adds a level grouping by `units` at `place`, then loads it from its new node (`element`
    // null) or from the element (under the element's ID). Takes the server's level and the
    // registry's back when a later step fails.
    RWStatus AddLevel(const std::shared_ptr<IServerObjectList>& units, const Place& place,
                      const XMLDOMElement* element, std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo);
    // Refuses an object `CanAdd` refuses, with resource 10733's text.
    RWStatus RequireAddable(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                            ErrorInfoPtr& errorInfo);
    // The objects the recorded level `element` groups by, in the order of its units' sorts: the
    // default dataset's units, else the server's objects of the recorded IDs and types. Raises 91
    // without a default dataset and 5 for an object the server has not either.
    std::shared_ptr<IServerObjectList> RecordedGroupingList(const XMLDOMElement& element);
    // The level `id` of this chain, raising 5 when it names none.
    std::shared_ptr<CRWGroup> RequireLevel(const std::string& id);
    // The depth of a level of this chain (1 the outermost).
    int32_t DepthOf(const std::string& levelID);
    // Removes the levels in turn, then rebuilds the layout's lists once and notifies each removal.
    // Status 3 at the first failed removal; the levels removed before it stay removed.
    RWStatus RemoveCascade(const std::vector<std::string>& levelIDs, ErrorInfoPtr& errorInfo);
    // Validates the sorts of every unit of `level` against the layout's default dataset.
    static void ValidateSorts(CRWGroup& level);
    // Where an edit of the chain holds back its rebuild of the layout's lists and its notification:
    // a cascade's own, else the undo log's while it replays a run of records; null when the edit
    // rebuilds and notifies at once.
    HeldWork* Held();
    // The same for an edit of the level `levelID` (empty: a new level): work held for that level
    // already is done first, so the host hears of the level while the earlier edit's outcome
    // stands.
    HeldWork* HeldFor(const std::string& levelID);
    // Rebuilds the layout's lists now, or owes the rebuild to `held`.
    RWStatus RebuildLists(HeldWork* held, const std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo);
    // What hangs right under `parentID` in the chain: the level or the body.
    std::string ChildIDOf(const std::string& parentID);

    CRWDocument* document_ = nullptr;  // the document owns its registry and so the anchor
    // While a cascade of removals runs: the rebuild of the layout's lists and the notifications
    // that wait for its end.
    HeldWork* cascadeHeld_ = nullptr;
    std::weak_ptr<CRWLayout> layout_;
    std::weak_ptr<CRWGroupsFace> face_;
    std::string id_;
};

}  // namespace rw
