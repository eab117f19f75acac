#include "core/CRWStorage.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/CRWDocument.h"
#include "core/RWExactCast.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "fields/IRWFields.h"
#include "layout/CRWGroup.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWStorage";
// The node under which MoveGroup parks the parts of the level it moves.
const std::string kParking = "TEMP";

// The registry's object as IRWObject. The root entry does not own the document, so the document
// is handed out through its own ownership instead: holders keep it alive, and once it is going
// away it answers null rather than a dangling pointer.
std::shared_ptr<IRWObject> AsRWObject(CRWDocument* document, const UnknownPtr& object) {
    if (!object) return nullptr;
    auto registered = QueryInterfaceByClass<IRWObject>(object);
    if (!registered) throw RWError(errors::TypeMismatch, "Not an object of the registry");
    if (document && registered.get() == static_cast<IRWObject*>(document)) {
        return document->weak_from_this().lock();
    }
    return registered;
}

bool IsA(const std::shared_ptr<IRWObject>& object, RWObjectType type) {
    return object && object->ObjectType() == type;
}

[[noreturn]] void RefuseGroupMove(const std::string& why) {
    throw RWError(errors::InvalidProcedureCall, "Cannot move the group level: " + why);
}

}  // namespace

IKeyedObjectTree& CRWStorage::Tree() const {
    if (!tree_) throw RWError::MissingObject("object registry (terminated)");
    return *tree_;
}

std::shared_ptr<IRWObject> CRWStorage::ObjectAt(const std::string& key) const {
    return AsRWObject(document_, Tree().Item(key));
}

template <class Body>
void CRWStorage::Change(const char* procedure, ErrorInfoPtr& errorInfo, RWStatus& status,
                        Body&& body) {
    ++changes_;
    RunTraced(kClass, procedure, errorInfo, status, [&] {
        body(Tree());
        return RWStatus::Done;
    });
}

void CRWStorage::Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        document_ = &document;
        auto tree = RWRuntime::Current()->HostApplication()->Services()->NewKeyedObjectTree(0);
        if (!tree) throw RWError::MissingObject("keyed object tree");
        // The document owns the registry, so the registry must not own the document: its root
        // entry refers to the document without keeping it alive.
        tree->AddRoot(document.ID(),
                      std::shared_ptr<IRWObject>(std::shared_ptr<void>(), &document));
        tree_ = std::move(tree);
        ++changes_;
        return RWStatus::Done;
    });
}

void CRWStorage::Terminate(TerminateMode) {
    ++changes_;
    tree_.reset();
    document_ = nullptr;
}

std::shared_ptr<IRWObject> CRWStorage::GetFirstChild(const std::string& id) {
    return AsRWObject(document_, Tree().FirstChild(id));
}

std::shared_ptr<IRWObject> CRWStorage::GetChildByID(const std::string& parentId,
                                                    const std::string& id) {
    if (!Tree().HasChild(parentId, id)) return nullptr;
    auto child = ObjectAt(id);
    if (!child) throw RWError::MissingObject("registry object " + id);
    return child;
}

std::shared_ptr<IRWObject> CRWStorage::GetChildByIndex(const std::string& parentId, int32_t index) {
    const std::string key = GetChildIDByIndex(parentId, index);
    return key.empty() ? nullptr : ObjectAt(key);
}

std::string CRWStorage::GetFirstChildID(const std::string& id) { return Tree().FirstChildKey(id); }

std::string CRWStorage::GetChildIDByIndex(const std::string& parentId, int32_t index) {
    return Tree().ChildKeyAt(parentId, index);
}

int32_t CRWStorage::GetChildIndex(const std::string& parentId, const std::string& childId) {
    return Tree().IndexOfChild(parentId, childId);
}

int32_t CRWStorage::GetChildCount(const std::string& id) { return Tree().ChildCount(id); }

std::shared_ptr<IRWObject> CRWStorage::GetGrandparent(const std::string& id) {
    auto& tree = Tree();
    return AsRWObject(document_, tree.Parent(tree.ParentKey(id)));
}

std::shared_ptr<IZEPIterator> CRWStorage::GetChildren(const std::string& id) {
    return Tree().Children(id);
}

void CRWStorage::GetChildObjects(const std::string& id, std::vector<IUnknown*>& objects) {
    Tree().ChildObjects(id, objects);
}

void CRWStorage::GetChildKeys(const std::string& id, std::vector<std::string_view>& keys) {
    Tree().ChildKeys(id, keys);
}

std::string CRWStorage::GetLastChildID(const std::string& id) { return Tree().LastChildKey(id); }

std::shared_ptr<IRWObject> CRWStorage::GetNextSibling(const std::string& id) {
    return AsRWObject(document_, Tree().NextSibling(id));
}

std::string CRWStorage::GetNextSiblingID(const std::string& id) {
    return Tree().NextSiblingKey(id);
}

std::shared_ptr<IRWObject> CRWStorage::GetParent(const std::string& id) {
    return AsRWObject(document_, Tree().Parent(id));
}

std::string CRWStorage::GetParentID(const std::string& id) { return Tree().ParentKey(id); }

bool CRWStorage::IsChildOf(const std::string& id, const std::string& parentId) {
    return Tree().HasChild(parentId, id);
}

std::string CRWStorage::GetPrevSiblingID(const std::string& id) {
    return Tree().PrevSiblingKey(id);
}

int32_t CRWStorage::GetIndex(const std::string& id) { return GetChildIndex(GetParentID(id), id); }

std::shared_ptr<CRWSection> CRWStorage::FindSection(const std::string& ownerId,
                                                    RWSectionType sectionType) {
    auto children = GetChildren(ownerId);
    while (children->MoveNext()) {
        auto child = AsRWObject(document_, children->Current());
        if (!IsA(child, RWObjectType::Section)) continue;
        auto section = std::dynamic_pointer_cast<CRWSection>(child);
        if (section && section->SectionType() == sectionType) return section;
    }
    return nullptr;
}

std::vector<std::shared_ptr<CRWSection>> CRWStorage::Sections(const std::string& ownerId) {
    std::vector<std::shared_ptr<CRWSection>> sections;
    auto children = GetChildren(ownerId);
    while (children->MoveNext()) {
        auto child = AsRWObject(document_, children->Current());
        if (!IsA(child, RWObjectType::Section)) continue;
        if (auto section = std::dynamic_pointer_cast<CRWSection>(child)) sections.push_back(std::move(section));
    }
    return sections;
}

std::shared_ptr<IRWObject> CRWStorage::GetAncestor(const std::string& id, RWObjectType objectType) {
    return TracedReportAndSwallow(kClass, "GetAncestor", std::shared_ptr<IRWObject>(), [&] {
        auto& tree = Tree();
        // Walks keys rather than objects, so that a record without an object on the way up
        // does not end the search.
        for (auto key = tree.ParentKey(id); !key.empty(); key = tree.ParentKey(key)) {
            auto ancestor = ObjectAt(key);
            if (IsA(ancestor, objectType)) return ancestor;
            // A level keeps its layout: below a chain of levels the walk need not climb it.
            if (objectType != RWObjectType::Layout || !IsA(ancestor, RWObjectType::Group)) continue;
            if (const auto level = QueryInterface<CRWGroup>(ancestor))
                if (auto layout = level->Layout()) return std::shared_ptr<IRWObject>(std::move(layout));
        }
        return std::shared_ptr<IRWObject>();
    });
}

std::shared_ptr<IRWFieldContainer> CRWStorage::GetFieldContainer(const std::string& fieldId) {
    using Container = std::shared_ptr<IRWFieldContainer>;
    return TracedReportAndSwallow(kClass, "GetFieldContainer", Container(), [&] {
        auto& tree = Tree();
        auto container = QueryInterfaceByClass<IRWFieldContainer>(tree.Parent(tree.ParentKey(fieldId)));
        if (!container) {
            throw RWError(errors::TypeMismatch, "No field container holds " + fieldId);
        }
        return container;
    });
}

std::shared_ptr<IRWObject> CRWStorage::GetObject(const std::string& id) {
    return TracedReportAndSwallow(kClass, "GetObject", std::shared_ptr<IRWObject>(), [&] {
        auto object = ObjectAt(id);
        if (object) return object;
        // A field kept as a record: its collection makes a handle for it.
        if (auto fields = QueryInterface<IRWFields>(Tree().Parent(id))) {
            object = AsRWObject(document_, fields->ItemByID(id));
        }
        return object;
    });
}

void CRWStorage::Add1(const std::shared_ptr<IRWObject>& object, const std::string& parentId,
                      ErrorInfoPtr& errorInfo, RWStatus& status) {
    Change("Add1", errorInfo, status, [&](IKeyedObjectTree& tree) {
        if (!object) throw RWError::MissingObject("object to register");
        tree.Add(object->ID(), object, parentId);
    });
}

void CRWStorage::Add2(const std::string& key, const std::string& parentId, ErrorInfoPtr& errorInfo,
                      RWStatus& status) {
    Change("Add2", errorInfo, status,
           [&](IKeyedObjectTree& tree) { tree.Add(key, nullptr, parentId); });
}

void CRWStorage::Insert1(const std::shared_ptr<IRWObject>& object, const std::string& relativeId,
                         TreeRelation relation, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Change("Insert1", errorInfo, status, [&](IKeyedObjectTree& tree) {
        if (!object) throw RWError::MissingObject("object to register");
        tree.Insert(object->ID(), object, relativeId, relation);
    });
}

void CRWStorage::Insert2(const std::string& key, const std::string& relativeId,
                         TreeRelation relation, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Change("Insert2", errorInfo, status,
           [&](IKeyedObjectTree& tree) { tree.Insert(key, nullptr, relativeId, relation); });
}

// Appends for an index of 0 or past the last child; otherwise inserts before the child now at
// `index`, so that it and those after it move back by one. The inner operation reports its own
// failure; its status and error information are the result.
template <class AddFn, class InsertFn>
void CRWStorage::InsertByIndex(const char* procedure, const std::string& parentId, int32_t index,
                               ErrorInfoPtr& errorInfo, RWStatus& status, AddFn&& add,
                               InsertFn&& insert) {
    RunTraced(kClass, procedure, errorInfo, status, [&] {
        RWStatus inner = RWStatus::Failed;
        if (index == 0 || index > GetChildCount(parentId)) {
            add(inner);
        } else {
            insert(GetChildIDByIndex(parentId, index), inner);
        }
        return inner;
    });
}

void CRWStorage::InsertByIndex1(const std::shared_ptr<IRWObject>& object,
                                const std::string& parentId, int32_t index, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    InsertByIndex(
        "InsertByIndex1", parentId, index, errorInfo, status,
        [&](RWStatus& inner) { Add1(object, parentId, errorInfo, inner); },
        [&](const std::string& sibling, RWStatus& inner) {
            Insert1(object, sibling, TreeRelation::Before, errorInfo, inner);
        });
}

void CRWStorage::InsertByIndex2(const std::string& key, const std::string& parentId, int32_t index,
                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    InsertByIndex(
        "InsertByIndex2", parentId, index, errorInfo, status,
        [&](RWStatus& inner) { Add2(key, parentId, errorInfo, inner); },
        [&](const std::string& sibling, RWStatus& inner) {
            Insert2(key, sibling, TreeRelation::Before, errorInfo, inner);
        });
}

void CRWStorage::Move(const std::string& id, const std::string& relativeId, TreeRelation relation,
                      int32_t moveFlag, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Change("Move", errorInfo, status, [&](IKeyedObjectTree& tree) {
        int32_t ignored = 0;
        tree.Move(id, relativeId, relation, moveFlag, ignored);
    });
}

void CRWStorage::Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    Change("Remove", errorInfo, status, [&](IKeyedObjectTree& tree) { tree.Remove(id); });
}

namespace {

// The keys of the node's children that are objects of one of `types`, in order, at most `limit`.
std::vector<std::string> ChildKeys(CRWStorage& storage, const std::string& id,
                                   std::initializer_list<RWObjectType> types,
                                   size_t limit = std::numeric_limits<size_t>::max()) {
    std::vector<std::string> keys;
    auto children = storage.GetChildren(id);
    while (keys.size() < limit && children->MoveNext()) {
        auto child = AsRWObject(nullptr, children->Current());
        if (child && std::find(types.begin(), types.end(), child->ObjectType()) != types.end()) {
            keys.push_back(child->ID());
        }
    }
    return keys;
}

// A level's own parts: its header and footer sections and its group units.
std::vector<std::string> PartsOf(CRWStorage& storage, const std::string& levelId) {
    return ChildKeys(storage, levelId, {RWObjectType::Section, RWObjectType::GroupUnits});
}

// The first section among the node's children, which a group move takes for its header; empty
// when there is none.
std::string FirstSection(CRWStorage& storage, const std::string& id) {
    const auto sections = ChildKeys(storage, id, {RWObjectType::Section}, 1);
    return sections.empty() ? std::string() : sections.front();
}

}  // namespace

// Everything the steps of a group move rely on is checked here, before anything changes, so that
// a move that cannot be made leaves the registry as it was.
void CRWStorage::CheckGroupMove(const std::string& levelId, const std::string& targetId,
                                int32_t mode) {
    if (mode != 0 && mode != 1) RefuseGroupMove("unknown mode " + std::to_string(mode));
    if (levelId == targetId) RefuseGroupMove("a level cannot move relative to itself");
    if (!IsA(ObjectAt(levelId), RWObjectType::Group) ||
        !IsA(ObjectAt(targetId), RWObjectType::Group)) {
        RefuseGroupMove("only group levels move");
    }
    const auto parts = PartsOf(*this, levelId);
    if (FirstSection(*this, levelId).empty()) RefuseGroupMove(levelId + " has no header");
    if (mode == 1 && FirstSection(*this, targetId).empty()) {
        RefuseGroupMove(targetId + " has no header");
    }
    for (auto key = targetId; !key.empty(); key = GetParentID(key)) {
        if (std::find(parts.begin(), parts.end(), key) != parts.end()) {
            RefuseGroupMove(targetId + " lies within a part of " + levelId);
        }
    }
}

namespace {

// Puts `key` back between `previous` and the child after it, or first under `parent` when it had
// no previous sibling.
void MoveBack(IKeyedObjectTree& tree, const std::string& key, const std::string& parent,
              const std::string& previous) {
    int32_t ignored = 0;
    if (!previous.empty()) return tree.Move(key, previous, TreeRelation::After, -1, ignored);
    const std::string first = tree.FirstChildKey(parent);
    if (first == key) return;
    if (!first.empty()) return tree.Move(key, first, TreeRelation::Before, -1, ignored);
    tree.Move(key, parent, TreeRelation::Inside, -1, ignored);
}

// The steps of a group move, each recording the step that takes it back. Unless the move is
// committed, the recorded steps run backwards when the journal goes, so a move that fails
// part-way (only a failure of the tree itself can, past the checks) leaves the registry as it
// was, with no parking node left behind.
class GroupMoveJournal {
public:
    explicit GroupMoveJournal(IKeyedObjectTree& tree) : tree_(tree) {}
    ~GroupMoveJournal() {
        for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
            TrapSilently(0, [&] {
                (*step)();
                return 0;
            });
        }
    }
    GroupMoveJournal(const GroupMoveJournal&) = delete;
    GroupMoveJournal& operator=(const GroupMoveJournal&) = delete;

    void Park(const UnknownPtr& object, const std::string& rootId) {
        tree_.Add(kParking, object, rootId);
        undo_.push_back([this] { tree_.Remove(kParking); });
    }
    void Move(const std::string& key, const std::string& relative, TreeRelation relation) {
        const std::string parent = tree_.ParentKey(key);
        const std::string previous = tree_.PrevSiblingKey(key);
        int32_t ignored = 0;
        tree_.Move(key, relative, relation, -1, ignored);
        undo_.push_back([this, key, parent, previous] { MoveBack(tree_, key, parent, previous); });
    }
    void MoveAfterLast(const std::string& key, const std::string& parent) {
        Move(key, tree_.LastChildKey(parent), TreeRelation::After);
    }
    // Takes out a level whose parts are parked: its one remaining child, its inner level, takes
    // its place.
    void RemoveLevel(const std::string& levelId) {
        if (tree_.ChildCount(levelId) != 1) RefuseGroupMove(levelId + " holds more than its inner level");
        const auto object = tree_.Item(levelId);
        const std::string inner = tree_.FirstChildKey(levelId);
        tree_.Remove(levelId);
        undo_.push_back([this, levelId, object, inner] {
            tree_.Insert(levelId, object, inner, TreeRelation::Around);
        });
    }
    void Insert(const std::string& key, const UnknownPtr& object, const std::string& relative,
                TreeRelation relation) {
        tree_.Insert(key, object, relative, relation);
        undo_.push_back([this, key] { tree_.Remove(key); });
    }
    void Commit() { undo_.clear(); }

private:
    IKeyedObjectTree& tree_;
    std::vector<std::function<void()>> undo_;
};

}  // namespace

void CRWStorage::MoveGroup(const std::string& levelId, const std::string& targetId, int32_t mode,
                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    Change("MoveGroup", errorInfo, status, [&](IKeyedObjectTree& tree) {
        CheckGroupMove(levelId, targetId, mode);
        GroupMoveJournal journal(tree);
        // A taken parking key fails here, before anything has changed.
        journal.Park(tree.Item(levelId), document_->ID());

        const auto parts = PartsOf(*this, levelId);
        journal.Move(parts.front(), kParking, TreeRelation::Inside);
        for (size_t i = 1; i < parts.size(); ++i) journal.MoveAfterLast(parts[i], kParking);
        journal.RemoveLevel(levelId);  // its inner level takes its place

        const auto object = tree.Item(kParking);
        if (mode == 0) {
            journal.Insert(levelId, object, targetId, TreeRelation::Around);
            journal.Move(FirstSection(*this, kParking), tree.FirstChildKey(levelId), TreeRelation::Before);
        } else {
            journal.Insert(levelId, object, FirstSection(*this, targetId), TreeRelation::After);
            journal.Move(FirstSection(*this, kParking), levelId, TreeRelation::Inside);
            // The target's inner level now follows the moved level; it goes inside it.
            std::vector<std::string> inner;
            auto children = tree.Children(targetId);
            while (children->MoveNext()) {
                auto child = AsRWObject(document_, children->Current());
                if (IsA(child, RWObjectType::Body) ||
                    (IsA(child, RWObjectType::Group) && child->ID() != levelId)) {
                    inner.push_back(child->ID());
                }
            }
            for (const auto& key : inner) journal.MoveAfterLast(key, levelId);
        }
        while (tree.ChildCount(kParking) > 0) journal.MoveAfterLast(tree.FirstChildKey(kParking), levelId);
        tree.Remove(kParking);
        journal.Commit();
    });
}

}  // namespace rw
