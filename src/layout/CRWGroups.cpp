/*
 * Keeps a layout's chain of group-by levels in step with the server's definition. The chain is a
 * nesting in the registry: the collection's first child is the outermost level, or the body when
 * there is no level, and a level wraps the next inner level or the body. An edit changes the
 * server first, then the registry, then has the layout's lists rebuilt and the observers told.
 * During a cascade or an undo replay, the rebuilds and notifications of adds and removals wait in
 * a HeldWork until the run settles.
 */
#include "layout/CRWGroups.h"

#include <optional>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWUserMessages.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroupsFace.h"
#include "layout/CRWLayout.h"
#include "layout/RWBandLookups.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/EditBatch.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/HeldRecords.h"
#include "tracking/HeldWork.h"
#include "tracking/NotificationLock.h"
#include "tracking/RecordingPaused.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWGroups";
// Marks a table entry that passes whatever the subtype; another value has to match exactly.
constexpr int32_t kAnySubtype = -1;

// The server objects a level may group by: type, and the subtype it needs.
struct GroupableKind {
    int32_t type;
    int32_t subtype;
};

// Type 1 passes with subtype 257 alone, while types 12 and 47 pass with whatever subtype they
// have.
constexpr GroupableKind kGroupableKinds[] = {
    {12, kAnySubtype},  // attribute
    {47, kAnySubtype},  // consolidation
    {1, 257},           // custom group
};

// Points the chain's held work at a cascade's for as long as the cascade runs, on every path.
class CascadeHolds {
public:
    // Remembers what the slot pointed at, and the destructor puts that back, so a cascade started
    // inside another returns to the outer one's held work. `held` must outlive this object.
    CascadeHolds(HeldWork*& slot, HeldWork& held) : slot_(slot), previous_(slot) { slot_ = &held; }
    ~CascadeHolds() { slot_ = previous_; }
    CascadeHolds(const CascadeHolds&) = delete;
    CascadeHolds& operator=(const CascadeHolds&) = delete;

private:
    HeldWork*& slot_;
    HeldWork* previous_;
};

// Sends `notification` now, or holds it back with the run of edits the edit belongs to.
void Announce(HeldWork* held, HeldWork::Notification notification) {
    if (held) {
        // The notification may run long after the edit has returned, so its lambda has to capture
        // by value whatever it needs.
        held->Notify(std::move(notification));
    } else {
        notification();
    }
}

bool IsGroupable(const IServerObject& object) {
    const int32_t type = object.Type();
    for (const auto& kind : kGroupableKinds) {
        if (kind.type == type && (kind.subtype == kAnySubtype || kind.subtype == object.Subtype())) return true;
    }
    return false;
}

// Whether some dataset of the document holds the object.
RWStatus AnyDatasetHolds(CRWDocument& document, const std::shared_ptr<IServerObject>& object, bool& holds,
                         ErrorInfoPtr& errorInfo) {
    std::shared_ptr<IZEPIterator> datasets;
    if (RWCallFailed(errorInfo, *RWRequire(document.Datasets(), "datasets"), &CRWDatasets::GetIterator, datasets))
        return RWStatus::Failed;
    // `holds` is read before it is written: the caller must pass false, or the walk ends before it
    // starts and the old value stands. The first dataset with the object ends the walk.
    while (!holds && datasets->MoveNext()) {
        const auto dataset = QueryInterface<CRWDataset>(datasets->Current());
        holds = dataset && dataset->Exists(object);
    }
    return RWStatus::Done;
}

}  // namespace

void CRWGroups::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        // A given ID is kept, because a level's record names its parent by ID and AddFromXML
        // compares that with this one.
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWGroupsFace> CRWGroups::Face() { return RWFaceOf<CRWGroupsFace, CRWGroups>(face_, document_, id_); }

// ---- Lookups ----

std::shared_ptr<CRWLayout> CRWGroups::Layout() {
    // The layout is held weakly, so the collection does not keep its parent alive. Once the layout
    // is gone, or when the last search found none, the next call searches the registry again.
    if (auto cached = layout_.lock()) return cached;
    auto found = RWParentOfType<CRWLayout>(document_, id_, RWObjectType::Layout);
    layout_ = found;
    return found;
}

std::shared_ptr<CRWGroup> CRWGroups::GetChild() {
    if (!document_ || !document_->Storage()) return nullptr;
    // The first child decides which of the two lookups answers: GetChild gives null for a chain
    // without levels, and GetBody gives null as soon as there is a level, since the body then
    // stands further in.
    const auto first = document_->Storage()->GetFirstChild(id_);
    return first && first->ObjectType() == RWObjectType::Group ? QueryInterface<CRWGroup>(first) : nullptr;
}

std::shared_ptr<CRWBody> CRWGroups::GetBody() {
    if (!document_ || !document_->Storage()) return nullptr;
    const auto first = document_->Storage()->GetFirstChild(id_);
    return first && first->ObjectType() == RWObjectType::Body ? QueryInterface<CRWBody>(first) : nullptr;
}

// Looks the ID up in the whole registry, then climbs the parents until it meets this collection.
// An unknown ID or a level of another chain gives null, while an object that is no level raises,
// wherever it stands.
std::shared_ptr<CRWGroup> CRWGroups::Item(const std::string& id) {
    auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
    const auto object = storage.GetObject(id);
    if (!object) return nullptr;
    auto level = QueryInterface<CRWGroup>(object);
    if (!level) throw RWError(errors::TypeMismatch, "Object " + id + " is no group-by level");
    for (std::string parent = storage.GetParentID(id); !parent.empty(); parent = storage.GetParentID(parent)) {
        if (parent == id_) return level;
    }
    return nullptr;
}

// Counts with a fresh iterator. A failure to make one reads as 0, and its error information is
// dropped.
int32_t CRWGroups::Count() {
    std::shared_ptr<CRWGroupsIterator> levels;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    GetIterator(levels, errorInfo, status);
    return status == RWStatus::Failed || !levels ? 0 : levels->Count();
}

void CRWGroups::GetIterator(std::shared_ptr<CRWGroupsIterator>& iterator, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        auto made = std::make_shared<CRWGroupsIterator>();
        if (RWCallFailed(errorInfo, *made, &CRWGroupsIterator::Initialize, RWBoundDocument(document_), *this))
            return RWStatus::Failed;
        // Handed out once it is initialized; after a failure the caller's pointer stays as it was.
        iterator = made;
        return RWStatus::Done;
    });
}

void CRWGroups::Exists(const std::shared_ptr<IServerObject>& object, bool& exists, ErrorInfoPtr& errorInfo,
                       RWStatus& status) {
    RunTraced(kClass, "Exists", errorInfo, status, [&] {
        // A null object raises here. `exists` is set on a match and left alone otherwise, so the
        // caller has to start it at false.
        const std::string wanted = RWRequire(object, "grouping object")->ID();
        // Only the first unit of each level counts.
        for (auto level = GetChild(); level; level = level->Child()) {
            const auto units = level->Units();
            const auto unit = units && units->Count() > 0 ? units->ItemByIndex(1) : nullptr;
            const auto sort = unit ? unit->Sort() : nullptr;
            const auto grouped = sort ? sort->VKBObject() : nullptr;
            if (grouped && grouped->ID() == wanted) {
                exists = true;
                break;
            }
        }
        return RWStatus::Done;
    });
}

void CRWGroups::CanAdd(const std::string&, const std::shared_ptr<IServerObject>& object, bool& canAdd,
                       ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CanAdd", errorInfo, status, [&] {
        // Cleared first, because the early returns below mean no with status Done, and
        // AnyDatasetHolds needs to start from false.
        canAdd = false;
        auto& document = RWBoundDocument(document_);
        const auto layout = RWRequire(Layout(), "layout");
        const auto body = layout->Body();
        const auto sorts = body ? body->Sorts() : nullptr;
        // Empty means no level and no sort on the body. Such a layout may take an object from any
        // dataset of the document; once it has a level or a sort, the default dataset must hold
        // the object.
        const bool empty = !GetChild() && (!sorts || sorts->Count() == 0);
        if (!empty) {
            bool exists = false;
            if (RWCallFailed(errorInfo, *this, &CRWGroups::Exists, object, exists)) return RWStatus::Failed;
            // Grouping twice by the same object is answered with a plain no, not an error.
            if (exists) return RWStatus::Done;
        }
        if (!IsGroupable(*RWRequire(object, "grouping object"))) return RWStatus::Done;
        if (empty) return AnyDatasetHolds(document, object, canAdd, errorInfo);
        // A layout with levels or sorts but no default dataset has nothing the object could come from.
        const auto dataset = layout->DefaultDataset();
        canAdd = dataset && dataset->Exists(object);
        return RWStatus::Done;
    });
}

// ---- Persistence ----

void CRWGroups::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        const auto children = RWRequire(RWBoundDocument(document_).Storage(), "object registry")->GetChildren(id_);
        // A child that is neither body nor level is passed over, and the first failure ends the
        // walk with the remaining children unsaved.
        while (children->MoveNext()) {
            const auto child = QueryInterface<IRWObject>(children->Current());
            if (const auto body = QueryInterface<CRWBody>(child)) {
                if (RWCallFailed(errorInfo, *body, &CRWBody::Save)) return RWStatus::Failed;
            } else if (const auto level = QueryInterface<CRWGroup>(child)) {
                if (RWCallFailed(errorInfo, *level, &CRWGroup::Save)) return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

void CRWGroups::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        if (xml.Text("<eGs").Attribute("aID", id_).Text(">").Status() == RWStatus::Failed) return RWStatus::Failed;
        // Starts as the body of a chain without levels and is replaced by the body found inside a
        // level. For levels A and B with the body in B, the output is A, B, then the body, all
        // inside one "eGs".
        std::shared_ptr<CRWBody> body = GetBody();
        for (auto level = GetChild(); level; level = level->Child()) {
            if (RWCallFailed(errorInfo, *level, &CRWGroup::SaveToXML, int32_t{-1}, buffer)) return RWStatus::Failed;
            if (const auto inner = level->Body()) body = inner;
        }
        if (body && RWCallFailed(errorInfo, *body, &CRWBody::SaveToXML, buffer)) return RWStatus::Failed;
        return xml.Text("</eGs>").Status();
    });
}

void CRWGroups::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (!document_ || !document_->Storage()) return 0;
        auto& storage = *document_->Storage();
        // The children are gathered before the first is terminated, so that one leaving the
        // registry cannot disturb the walk over it.
        std::vector<std::shared_ptr<IRWObject>> children;
        const auto walk = storage.GetChildren(id_);
        while (walk->MoveNext()) children.push_back(QueryInterface<IRWObject>(walk->Current()));
        for (const auto& child : children) {
            if (const auto body = QueryInterface<CRWBody>(child)) body->Terminate(mode);
            else if (const auto level = QueryInterface<CRWGroup>(child)) level->Terminate(mode);
        }
        // With the whole document going, the registry entry is left in place. In the other modes
        // the collection leaves after its children, and a refusal is ignored.
        if (mode != TerminateMode::WholeDocument) RWCallIgnoringStatus(storage, &CRWStorage::Remove, id_);
        return 0;
    });
    // Reached on the early return and after a swallowed error too. From here GetChild and GetBody
    // give null, and a second Terminate does no more registry work.
    document_ = nullptr;
    EndLifetime();
    layout_.reset();
}

// ---- Edits ----

std::shared_ptr<CRWGroup> CRWGroups::RequireLevel(const std::string& id) {
    // An empty ID is refused without asking the registry. An ID from another chain fails below,
    // while an object that is no level raises the type mismatch from Item.
    auto level = id.empty() ? nullptr : Item(id);
    if (!level) throw RWError(errors::InvalidProcedureCall, "The chain has no level " + id);
    return level;
}

// Counts inwards from the outermost level, which has depth 1. The server positions used by the
// edits below are one higher: in a chain A, B, C, level C has depth 3 and server position 4.
int32_t CRWGroups::DepthOf(const std::string& levelID) {
    int32_t depth = 1;
    for (auto level = GetChild(); level; level = level->Child(), ++depth) {
        if (level->ID() == levelID) return depth;
    }
    throw RWError(errors::InvalidProcedureCall, "The chain has no level " + levelID);
}

// Gives the ID of what stands directly inside the parent, which is what a new level placed there
// has to wrap. With levels A and B and the body in B, the collection's own ID gives A, A gives B,
// and B gives the body.
std::string CRWGroups::ChildIDOf(const std::string& parentID) {
    if (parentID == id_) {
        const auto first = RWRequire(RWBoundDocument(document_).Storage(), "object registry")->GetFirstChild(id_);
        return RWRequire(first, "outermost level or body")->ID();
    }
    const auto parent = RequireLevel(parentID);
    if (const auto body = parent->Body()) return body->ID();
    return RWRequire(parent->Child(), "inner level or body")->ID();
}

RWStatus CRWGroups::RequireAddable(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                                   ErrorInfoPtr& errorInfo) {
    bool canAdd = false;
    if (RWCallFailed(errorInfo, *this, &CRWGroups::CanAdd, datasetID, object, canAdd)) return RWStatus::Failed;
    // Turns the plain no from CanAdd into a raised error, so the callers stop before an edit has
    // begun.
    if (!canAdd) throw RWError(errors::InvalidProcedureCall, RWResourceText(10733));
    return RWStatus::Done;
}

namespace {

std::shared_ptr<IServerObjectList> GroupingList(const std::shared_ptr<IServerObject>& object) {
    // A fresh add groups by one object; AddLevel takes a list because a recorded level can have
    // several.
    auto units = CreateComponent<IServerObjectList>(clsid::ServerObjectList);
    units->Add(RWRequire(object, "grouping object"));
    return units;
}

}  // namespace

// Serves a fresh add, with `element` null, and one replayed from a record. The server makes its
// node first and the level is built to match. If a later step fails, the level is terminated and
// the batch ends without Keep. `newLevel` is set on success alone.
RWStatus CRWGroups::AddLevel(const std::shared_ptr<IServerObjectList>& units, const Place& place,
                             const XMLDOMElement* element, std::shared_ptr<CRWGroup>& newLevel,
                             ErrorInfoPtr& errorInfo) {
    auto& document = RWBoundDocument(document_);
    const auto layout = RWRequire(Layout(), "layout");
    const auto undoStack = RWRequire(document.UndoStack(), "undo log");
    const auto manipulator = RWRequire(document.DocumentManipulator(false), "manipulator");
    auto& storage = *RWRequire(document.Storage(), "object registry");
    const auto observers = RWRequire(document.Observers(), "observers");
    // A fresh level has no ID yet and claims none. A replayed one claims the ID in its record,
    // which first settles the held work if the same run has already edited that level.
    HeldWork* held = HeldFor(element ? element->GetAttribute("aID").value_or("") : std::string());
    // A step of the host call: a level the edit could not finish leaves nothing on the server.
    EditBatch batch(&document);
    NotificationLock lock(observers);
    std::shared_ptr<CRWGroup> level;
    std::string xml;
    {
        // Recording pauses for the whole block, because a fresh add is logged below as one entry
        // with the level's full record and not as its single steps.
        RecordingPaused paused(undoStack, element ? RecordingPaused::Then::Unlogged : RecordingPaused::Then::Logged);
        std::shared_ptr<IDefinitionNode> node;
        RWStatus added = RWStatus::Failed;
        manipulator->ManipAddGroupBySection(units, place.serverPosition, node, errorInfo, added, layout->COMKey());
        // Nothing is registered at this point, so ending the batch is all the clean-up there is.
        if (added == RWStatus::Failed) return batch.End(errorInfo, added);
        const std::string key = RWRequire(node, "group-by node")->NodeKey();
        bool registered = false;
        // Trapped turns a raised error into a failed status, so the clean-up below runs for raised
        // and returned failures alike.
        const RWStatus built = Trapped(kClass, "AddLevel", errorInfo, [&] {
            // Comes before the level is read, so that the model loads the sections as expanded. A
            // replayed level takes its content from the record instead.
            if (!element && RWCallFailed(errorInfo, *this, &CRWGroups::ExpandGroupHeaderAndFooter, key))
                return RWStatus::Failed;
            auto made = std::make_shared<CRWGroup>();
            const std::string id = element ? element->GetAttribute("aID").value_or("") : std::string();
            if (RWCallFailed(errorInfo, *made, &CRWGroup::Construct, document, id)) return RWStatus::Failed;
            // Inserting around the wrapped object makes it the new level's child. For a chain A, B
            // and a place with server position 3 that wraps B, the result is A, the new level, B.
            if (RWCallFailed(errorInfo, storage, &CRWStorage::Insert1, std::shared_ptr<IRWObject>(made), place.wrappedID,
                             TreeRelation::Around))
                return RWStatus::Failed;
            // Set after the insert has succeeded, so the clean-up does not terminate a level the
            // registry has not taken.
            registered = true;
            level = made;
            // Each of the level's sections would rebuild the lists once its strips are read; the
            // rebuild that ends the add covers them.
            layout->OweReset();
            if (element) {
                // The server has just made a new node for the level, so the level takes that
                // node's key before the steps below deal with its strips.
                level->SetCOMKey(key);
                if (RWCallFailed(errorInfo, *level, &CRWGroup::LoadFromXML, *element, int32_t{-1}) ||
                    RWCallFailed(errorInfo, *level, &CRWGroup::SendStoredPageByStyle) ||
                    RWCallFailed(errorInfo, *level, &CRWGroup::RemoveStripNodesNotHeld))
                    return RWStatus::Failed;
                ValidateSorts(*level);
            } else {
                // The node is looked up again by key, since expanding the sections has changed the
                // definition after the server returned `node`.
                std::shared_ptr<IDefinitionNode> fresh;
                if (RWFindVKBNode(document, server::kTreeContent, key, fresh, errorInfo) == RWStatus::Failed)
                    return RWStatus::Failed;
                if (RWCallFailed(errorInfo, *level, &CRWGroup::Load, RWRequire(fresh, "group-by node")))
                    return RWStatus::Failed;
            }
            if (RebuildLists(held, layout, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
            if (element) return RWStatus::Done;
            // The record is written inside the trapped block, so a level that cannot be written is
            // taken back like one that cannot be loaded.
            CRWStringConcatenator buffer;
            if (RWCallFailed(errorInfo, *level, &CRWGroup::SaveToXML, int32_t{-1}, buffer)) return RWStatus::Failed;
            xml = buffer.GetString();
            return RWStatus::Done;
        });
        if (built == RWStatus::Failed) {
            // Nor does the chain.
            if (registered) {
                level->Terminate(TerminateMode::GroupLevel);
                // Brings the lists back to the chain without the level. Its status is ignored, so
                // the failure that led here remains the result.
                RWCallIgnoringStatus(*layout, &CRWLayout::Reset);
            }
            RWStatus failed = built;
            return batch.End(errorInfo, failed);
        }
    }
    // Recording has resumed with the end of the block above. A replayed add gets no entry here, as
    // it comes from a record itself.
    if (!element) undoStack->LogCmdAddGroupBy(layout->ID(), level->ID(), level->Caption(), xml);
    batch.Keep();
    // The lock goes before the announcement, which would otherwise fall under it, and after Keep,
    // so that observers hear of a level that stands.
    lock.Unlock();
    Announce(held, [observers, level] {
        RWCallIgnoringStatus(*observers, &CRWDocumentObservers::OnAddGroup, UnknownPtr(level));
    });
    newLevel = level;
    RWStatus kept = RWStatus::Done;
    return batch.End(errorInfo, kept);
}

void CRWGroups::AddGroupAsRoot(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                               std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AddGroupAsRoot", errorInfo, status, [&] {
        if (RequireAddable(datasetID, object, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        constexpr int32_t kOutermost = 2;
        // Written as a lambda so that the object to wrap is looked up when the add runs, after any
        // change of default dataset. Server position 2 is depth 1, the outermost place.
        const auto add = [&] {
            return AddLevel(GroupingList(object), Place{kOutermost, ChildIDOf(id_)}, nullptr, newLevel, errorInfo);
        };
        auto& document = RWBoundDocument(document_);
        const auto layout = RWRequire(Layout(), "layout");
        const auto current = layout->DefaultDataset();
        // With no dataset to change there is a single step, and the batch AddLevel opens for
        // itself is enough.
        if (current && current->ID() == datasetID) return add();
        const auto dataset = RWRequire(document.Datasets(), "datasets")->Item(datasetID);
        if (!dataset) throw RWError(errors::InvalidProcedureCall, "The document has no dataset " + datasetID);
        // The change of default dataset stays a step of its own before the add's, and neither
        // reaches the undo log unless both stand: a refusal in the add takes the change back too.
        const auto undoStack = RWRequire(document.UndoStack(), "undo log");
        // Encloses the batch that AddLevel opens, so the dataset change and the add end together.
        EditBatch batch(&document);
        HeldRecords change(undoStack);
        if (RWCallFailed(errorInfo, *layout, &CRWLayout::ChangeDefaultDataset, dataset, true)) {
            RWStatus failed = RWStatus::Failed;
            return batch.End(errorInfo, failed);
        }
        // The first holder stops before the second starts. The add's records then gather in
        // `added`, and `change` holds exactly what has to be taken back if the add fails.
        change.StopHolding();
        HeldRecords added(undoStack);
        if (add() == RWStatus::Failed) {
            batch.TakeBack(change);
            RWStatus failed = RWStatus::Failed;
            return batch.End(errorInfo, failed);
        }
        // Kept in the order the steps happened, so that undo meets the add first and the dataset
        // change after it.
        change.Keep(CRWLayout::DefaultDatasetCaption());
        added.Keep();
        RWStatus kept = RWStatus::Done;
        return batch.End(errorInfo, kept);
    });
}

void CRWGroups::AddGroupAsRelative(const std::string& datasetID, const std::shared_ptr<IServerObject>& object,
                                   const std::string& relativeID, int32_t position, std::shared_ptr<CRWGroup>& newLevel,
                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AddGroupAsRelative", errorInfo, status, [&] {
        // Called for its check alone: an unknown relative raises before the position and the
        // object are looked at.
        RequireLevel(relativeID);
        if (position != 0 && position != 1) throw RWError(errors::InvalidProcedureCall, "There is no position " + std::to_string(position));
        if (RequireAddable(datasetID, object, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        const int32_t depth = DepthOf(relativeID);
        // Position 0 puts the new level around the relative, position 1 directly inside it. For a
        // relative at depth 2 these are server positions 3 and 4, wrapping the relative itself or
        // what it contains.
        const Place place = position == 0 ? Place{depth + 1, relativeID} : Place{depth + 2, ChildIDOf(relativeID)};
        return AddLevel(GroupingList(object), place, nullptr, newLevel, errorInfo);
    });
}

// A definition may group by an object its default dataset does not hold (the working set changed
// since it was grouped), so such an object is found on the server by the ID and type the record
// keeps, as the level's sorts find it when they read the same record.
std::shared_ptr<IServerObjectList> CRWGroups::RecordedGroupingList(const XMLDOMElement& element) {
    auto& document = RWBoundDocument(document_);
    const auto dataset = RWRequire(RWRequire(Layout(), "layout")->DefaultDataset(), "default dataset");
    auto units = CreateComponent<IServerObjectList>(clsid::ServerObjectList);
    // The grouping objects keep the order of the record's sort entries. An entry without an object
    // ID is passed over, and a missing type reads as 0.
    for (const auto& sort : element.GetElementsByTagName("eS")) {
        const std::string objectID = sort.GetAttribute("aOID").value_or("");
        if (objectID.empty()) continue;
        auto unit = dataset->GetUnit(objectID);
        if (!unit) {
            const int32_t type = Variant(sort.GetAttribute("aOT").value_or("0")).ToLong();
            const auto source = RWRequire(document.VKBSession(), "session")->ObjectSource();
            // The search's own error is dropped, because a `unit` that is still null raises below
            // with the object's ID in the text.
            ErrorInfoPtr notFound;
            RWFindVKBObjectInSource(source, objectID, type, unit, notFound);
        }
        if (!unit) throw RWError(errors::InvalidProcedureCall, "No server object " + objectID + " to group by");
        units->Add(unit);
    }
    return units;
}

void CRWGroups::AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWGroup>& newLevel, ErrorInfoPtr& errorInfo,
                           RWStatus& status) {
    RunTraced(kClass, "AddFromXML", errorInfo, status, [&] {
        if (element.NodeName() != "eG") throw RWError(errors::InvalidProcedureCall, "The record holds no level");
        const std::string parentID = element.GetAttribute("aPID").value_or("");
        // The collection's own ID is a proper parent for the outermost level but names no level,
        // so RequireLevel would refuse it.
        const bool underAnchor = parentID == id_;
        if (!underAnchor) RequireLevel(parentID);
        // The grouping objects are resolved before anything changes.
        const auto units = RecordedGroupingList(element);
        // A parent at depth 2 gives the new level depth 3 and server position 4; the collection as
        // parent gives depth 1 and position 2.
        const int32_t depth = underAnchor ? 1 : DepthOf(parentID) + 1;
        return AddLevel(units, Place{depth + 1, ChildIDOf(parentID)}, &element, newLevel, errorInfo);
    });
}

void CRWGroups::Remove(const std::string& levelID, const Variant&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Remove", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto level = RequireLevel(levelID);
        const auto layout = RWRequire(Layout(), "layout");
        const auto undoStack = RWRequire(document.UndoStack(), "undo log");
        const auto observers = RWRequire(document.Observers(), "observers");
        HeldWork* held = HeldFor(levelID);
        NotificationLock lock(observers);
        CRWStringConcatenator buffer;
        // The record is written while the level is still whole, because the undo entry below needs
        // it. A failure here ends the call before the server or the chain has changed.
        if (RWCallFailed(errorInfo, *level, &CRWGroup::SaveToXML, int32_t{-1}, buffer)) return RWStatus::Failed;
        // The server first: a refusal leaves the model as it was.
        if (RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "manipulator"),
                         &CRWDocumentManipulator::ManipRemoveGroupBySection, level->COMKey()))
            return RWStatus::Failed;
        {
            RecordingPaused paused(undoStack);
            // The contents go first, while the level still stands. The second call takes out the
            // level itself, as AddLevel does with a level it could not finish.
            level->Terminate(TerminateMode::ContentsOnly);
            level->Terminate(TerminateMode::GroupLevel);
            if (RebuildLists(held, layout, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        undoStack->LogCmdRemoveGroupBy(layout->ID(), levelID, buffer.GetString());
        lock.Unlock();
        // Carries the ID and not the level, which is terminated by now; in a run the observers may
        // hear of it much later.
        Announce(held, [observers, levelID] {
            RWCallIgnoringStatus(*observers, &CRWDocumentObservers::OnRemoveGroup, levelID);
        });
        return RWStatus::Done;
    });
}

void CRWGroups::Move(const std::string& levelID, const std::string& relativeID, int32_t position, const Variant&,
                     ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Move", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto level = RequireLevel(levelID);
        const auto relative = RequireLevel(relativeID);
        if (position != 0 && position != 1) throw RWError(errors::InvalidProcedureCall, "There is no position " + std::to_string(position));
        if (levelID == relativeID) throw RWError(errors::InvalidProcedureCall, "A level cannot move relative to itself");
        // The place the level takes once it stands there: one less when it left from above.
        const bool fromAbove = DepthOf(levelID) < DepthOf(relativeID);
        // Taking a level out from above shifts the relative outwards by one. In A, B, C, moving A
        // inside C gives 3 + 1 + 1 - 1 = 4, which is depth 3 in B, C, A. Moving C around A gives 1
        // + 1 + 0 = 2, which is depth 1 in C, A, B.
        const int32_t serverPosition = DepthOf(relativeID) + 1 + position - (fromAbove ? 1 : 0);
        const auto manipulator = RWRequire(document.DocumentManipulator(false), "manipulator");
        {
            // A move to where the level stands is still told, as any move is; it changes nothing a
            // failed call would have to take back.
            std::optional<CRWDocumentManipulator::Unchanging> unchanging;
            // True for A moved around B in a chain A, B: 2 + 1 + 0 - 1 = 2, which is A's depth
            // plus one. `unchanging` ends with the block, so it covers this server call alone.
            if (serverPosition == DepthOf(levelID) + 1) unchanging.emplace(*manipulator);
            if (RWCallFailed(errorInfo, *manipulator, &CRWDocumentManipulator::ManipMoveGroupBySection,
                             level->COMKey(), std::to_string(serverPosition)))
                return RWStatus::Failed;
        }
        // The registry follows once the server has accepted, so a refusal leaves the chain as it
        // was. It takes the relative and the position as given, not the server's number.
        if (RWCallFailed(errorInfo, *RWRequire(document.Storage(), "object registry"), &CRWStorage::MoveGroup, levelID,
                         relativeID, position))
            return RWStatus::Failed;
        if (RWCallFailed(errorInfo, *RWRequire(Layout(), "layout"), &CRWLayout::Reset)) return RWStatus::Failed;
        level->SetRenderChildrenHorizontally(relative->RenderChildrenHorizontally());
        // The status that the observers' call leaves here becomes the result of the move.
        RWStatus notified = RWStatus::Failed;
        RWRequire(document.Observers(), "observers")->OnMoveGroup(levelID, errorInfo, notified);
        return notified;
    });
}

void CRWGroups::RemoveOutstandingGroups(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RemoveOutstandingGroups", errorInfo, status, [&] {
        // Without a default dataset no sort is judged and the levels stay as they are.
        if (!RWRequire(Layout(), "layout")->DefaultDataset()) return RWStatus::Done;
        std::shared_ptr<CRWGroupsIterator> levels;
        if (RWCallFailed(errorInfo, *this, &CRWGroups::GetIterator, levels)) return RWStatus::Failed;
        // The IDs are gathered first and the levels removed after the walk, since a removal
        // changes the chain the iterator goes through.
        std::vector<std::string> outstanding;
        while (levels->MoveNext()) {
            const auto level = QueryInterface<CRWGroup>(levels->Current());
            const auto units = level ? level->Units() : nullptr;
            const auto unit = units && units->Count() > 0 ? units->ItemByIndex(1) : nullptr;
            const auto sort = unit ? unit->Sort() : nullptr;
            if (!sort) continue;
            // A sort that has just been read counts as invalid until it is checked, so without
            // this call a good level would be removed.
            sort->Validate();
            if (!sort->IsValid()) outstanding.push_back(level->ID());
        }
        return RemoveCascade(outstanding, errorInfo);
    });
}

// A rebuild of the layout's lists per removal would make a cascade quadratic in the chain's depth.
RWStatus CRWGroups::RemoveCascade(const std::vector<std::string>& levelIDs, ErrorInfoPtr& errorInfo) {
    HeldWork held;
    RWStatus result = RWStatus::Done;
    {
        // The block ends before the run is settled. An edit that an observer makes during the
        // announcements therefore finds the slot restored and does not join this run.
        CascadeHolds holds(cascadeHeld_, held);
        for (const auto& id : levelIDs) {
            if (RWCallFailed(errorInfo, *this, &CRWGroups::Remove, id, Variant(int32_t{0}))) {
                result = RWStatus::Failed;
                break;
            }
        }
    }
    // The levels already removed stay removed, and are announced, also after a failure.
    ErrorInfoPtr settleError;
    // After a failed removal, settling reports into its own variable, so the caller still gets the
    // error that stopped the cascade. If all removals succeeded, a settling error is the one
    // returned.
    if (held.Settle(result == RWStatus::Failed ? settleError : errorInfo) == RWStatus::Failed) result = RWStatus::Failed;
    return result;
}

// Reading a sort leaves it invalid; a level put back by undo is as valid as it was, as a reload
// reads it.
void CRWGroups::ValidateSorts(CRWGroup& level) {
    const auto units = level.Units();
    // Units are numbered from 1, and a level without a unit collection ends the loop at its first
    // test.
    for (int32_t index = 1; units && index <= units->Count(); ++index) {
        if (const auto sort = units->ItemByIndex(index)->Sort()) sort->Validate();
    }
}

// Finds the run an edit belongs to, a cascade taking precedence over an undo replay. Null means a
// single edit, whose rebuild and notification happen at once.
HeldWork* CRWGroups::Held() {
    if (cascadeHeld_) return cascadeHeld_;
    const auto& undoStack = RWBoundDocument(document_).UndoStack();
    return undoStack ? undoStack->ReplayHeld() : nullptr;
}

// Claims are kept per run in a hash set, so a run of n records stays linear.
HeldWork* CRWGroups::HeldFor(const std::string& levelID) {
    HeldWork* held = Held();
    if (!held || levelID.empty() || held->Claim(levelID)) return held;
    ErrorInfoPtr rebuildError;  // a rebuild that fails has reported itself; the edit goes on
    held->Settle(rebuildError);
    held->Claim(levelID);
    return held;
}

// A replayed run of n records of the chain (the undo or redo of a cascade) would otherwise
// rebuild the lists n times.
RWStatus CRWGroups::RebuildLists(HeldWork* held, const std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo) {
    if (!held) return RWCallFailed(errorInfo, *layout, &CRWLayout::Reset) ? RWStatus::Failed : RWStatus::Done;
    // The layout is told that a reset is due, and the run pays it through PayOwedReset when it
    // settles.
    layout->OweReset();
    // The layout is held weakly, so a pending rebuild does not keep it alive; if it is gone by
    // then, the rebuild counts as done.
    held->OweRebuild(layout->ID(), [owed = std::weak_ptr<CRWLayout>(layout)](ErrorInfoPtr& rebuildError) {
        const auto layout = owed.lock();
        return layout && RWCallFailed(rebuildError, *layout, &CRWLayout::PayOwedReset) ? RWStatus::Failed
                                                                                      : RWStatus::Done;
    });
    return RWStatus::Done;
}

// Sets the group header and footer directly below the node to expanded on the server. AddLevel
// calls it for a fresh level between adding the node and loading the level, and `key` must name a
// node the lookup can find, or the call raises.
void CRWGroups::ExpandGroupHeaderAndFooter(const std::string& key, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExpandGroupHeaderAndFooter", errorInfo, status, [&] {
        constexpr const char* kSectionState = "7259D25EC5B64394ABEBC34F01CE2B5A";
        constexpr int32_t kExpanded = 5;
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(RWBoundDocument(document_), server::kTreeContent, key, node, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        if (!node) throw RWError(errors::InvalidProcedureCall, "No tree holds the node " + key);
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) {
            const auto section = QueryInterface<ISectionNode>(child->Definition());
            // A child that is no section reads as type 0.
            const int32_t type = section ? section->SectionType() : 0;
            if (type != server::kSectionGroupHeader && type != server::kSectionGroupFooter) continue;
            // The state is written to the format of the section's first strip, so a section
            // without strips has nothing to set and is passed over.
            const auto strip = child->FirstChild();
            if (!strip) continue;
            // Equal to its default, the value is cleared: the section shows expanded.
            RWSavePropertyValueByIndex(QueryInterface<IServerObject>(strip->Format()), kSectionState, kExpanded,
                                       Variant(true), Variant(true));
        }
        return RWStatus::Done;
    });
}

}  // namespace rw
