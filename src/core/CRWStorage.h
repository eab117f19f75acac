#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "fields/IRWFieldContainer.h"
#include "layout/RWSectionType.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IKeyedObjectTree.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWSection;

// The object registry of one document: every model object (or, for a field kept as a record,
// just its key) under its ID, in one ordered tree rooted at the document. All parent and child
// links of the model live here. Positions are 1-based.
//
// The navigation members trap nothing: an ID that is empty or not registered raises the tree's
// error (5) to the caller, and so does any use after Terminate (91).
class CRWStorage {
public:
    // Registers the document as the root of a new tree from the host services. Status 3 with
    // `errorInfo` filled when the tree cannot be made.
    void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Drops the tree and the document without emptying the tree. Never raises.
    void Terminate(TerminateMode mode);

    // Navigation. An object answers null when the node holds none (a field kept as a record);
    // a key answers empty where there is no such node.
    std::shared_ptr<IRWObject> GetFirstChild(const std::string& id);
    // The child of `parentId` registered under `id`; null when there is none. Raises 91 when that
    // child is a record without an object.
    std::shared_ptr<IRWObject> GetChildByID(const std::string& parentId, const std::string& id);
    // Null when `index` is below 1 or past the last child.
    std::shared_ptr<IRWObject> GetChildByIndex(const std::string& parentId, int32_t index);
    std::string GetFirstChildID(const std::string& id);
    // Empty when `index` is below 1 or past the last child.
    std::string GetChildIDByIndex(const std::string& parentId, int32_t index);
    // 0 when `childId` is not a child of `parentId`.
    int32_t GetChildIndex(const std::string& parentId, const std::string& childId);
    int32_t GetChildCount(const std::string& id);
    // Null for a child of the root; raises for the root itself, which has no parent.
    std::shared_ptr<IRWObject> GetGrandparent(const std::string& id);
    std::shared_ptr<IZEPIterator> GetChildren(const std::string& id);
    // The children's objects as plain pointers, appended in order (null for a record), for a
    // reader that changes nothing in the registry while it holds them (see IKeyedObjectTree).
    void GetChildObjects(const std::string& id, std::vector<IUnknown*>& objects);
    // The children's keys as views, appended in order, on the same terms (a field kept as a record
    // has a key but no object).
    void GetChildKeys(const std::string& id, std::vector<std::string_view>& keys);
    std::string GetLastChildID(const std::string& id);
    std::shared_ptr<IRWObject> GetNextSibling(const std::string& id);
    std::string GetNextSiblingID(const std::string& id);
    // Null / empty at the root.
    std::shared_ptr<IRWObject> GetParent(const std::string& id);
    std::string GetParentID(const std::string& id);
    // Whether `id` is registered as a child of exactly `parentId` (keys compare exactly); false
    // when either is not registered. Nothing is copied.
    bool IsChildOf(const std::string& id, const std::string& parentId);
    std::string GetPrevSiblingID(const std::string& id);
    // The position of `id` among its parent's children.
    int32_t GetIndex(const std::string& id);
    // The first child of `ownerId` that is a section of `sectionType`; null when there is none.
    std::shared_ptr<CRWSection> FindSection(const std::string& ownerId, RWSectionType sectionType);
    // Every child of `ownerId` that is a section, in order (a definition may give an owner two of
    // one kind, which FindSection never reaches).
    std::vector<std::shared_ptr<CRWSection>> Sections(const std::string& ownerId);

    // Lookups that report their own failure to the error reporter and then answer null.
    // The nearest ancestor of `objectType`, never the object itself.
    std::shared_ptr<IRWObject> GetAncestor(const std::string& id, RWObjectType objectType);
    // The subsection, panel or panel stack that holds the field: the field's grandparent. A
    // grandparent that is no field container is a failure.
    std::shared_ptr<IRWFieldContainer> GetFieldContainer(const std::string& fieldId);
    // Rises with every change the registry is asked for (made or refused) and when it is made or
    // let go: a reader that keeps what it found (a walk's containers and rows) may use it while
    // this stays the same, instead of looking each object up again.
    uint64_t Changes() const { return changes_; }
    // The object under `id`; for a field kept as a record, a new handle from its collection on
    // every call. A record its collection does not know is a failure.
    std::shared_ptr<IRWObject> GetObject(const std::string& id);

    // Registering and placing. Each answers status 3 with `errorInfo` filled when the tree refuses
    // (a taken, empty or unknown key, a node placed inside itself), with the tree unchanged.
    // The object is registered under its own ID and appended as the parent's last child.
    void Add1(const std::shared_ptr<IRWObject>& object, const std::string& parentId,
              ErrorInfoPtr& errorInfo, RWStatus& status);
    // A key without an object, appended as the parent's last child.
    void Add2(const std::string& key, const std::string& parentId, ErrorInfoPtr& errorInfo,
              RWStatus& status);
    void Insert1(const std::shared_ptr<IRWObject>& object, const std::string& relativeId,
                 TreeRelation relation, ErrorInfoPtr& errorInfo, RWStatus& status);
    void Insert2(const std::string& key, const std::string& relativeId, TreeRelation relation,
                 ErrorInfoPtr& errorInfo, RWStatus& status);
    // Puts the object at `index` among the parent's children; an index of 0 or past the last child
    // appends.
    void InsertByIndex1(const std::shared_ptr<IRWObject>& object, const std::string& parentId,
                        int32_t index, ErrorInfoPtr& errorInfo, RWStatus& status);
    void InsertByIndex2(const std::string& key, const std::string& parentId, int32_t index,
                        ErrorInfoPtr& errorInfo, RWStatus& status);
    // Re-places the node with its subtree. `moveFlag` is passed as -1.
    void Move(const std::string& id, const std::string& relativeId, TreeRelation relation,
              int32_t moveFlag, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The node leaves; children still under it take its place.
    void Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves group level `levelId`, with its header, units and footer, to sit directly outside
    // (mode 0) or directly inside (mode 1) level `targetId`, its children then ordered header,
    // inner level, units, footer. Status 3 with the registry unchanged when the move cannot be
    // made: an unknown mode, unknown levels, a level without a header, a target without one in
    // mode 1, or a node already under the parking key "TEMP".
    void MoveGroup(const std::string& levelId, const std::string& targetId, int32_t mode,
                   ErrorInfoPtr& errorInfo, RWStatus& status);

private:
    IKeyedObjectTree& Tree() const;
    std::shared_ptr<IRWObject> ObjectAt(const std::string& key) const;
    template <class Body>
    void Change(const char* procedure, ErrorInfoPtr& errorInfo, RWStatus& status, Body&& body);
    template <class AddFn, class InsertFn>
    void InsertByIndex(const char* procedure, const std::string& parentId, int32_t index,
                       ErrorInfoPtr& errorInfo, RWStatus& status, AddFn&& add, InsertFn&& insert);
    void CheckGroupMove(const std::string& levelId, const std::string& targetId, int32_t mode);

    std::shared_ptr<IKeyedObjectTree> tree_;
    CRWDocument* document_ = nullptr;
    uint64_t changes_ = 0;
};

}  // namespace rw
