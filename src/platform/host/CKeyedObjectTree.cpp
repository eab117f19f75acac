#include "platform/host/CKeyedObjectTree.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "reportwriting/RWError.h"

namespace rw {
namespace {

// A parent's index of positions: slots for its first children in order, each child knowing its
// slot. A child that leaves leaves a hole instead of moving every later slot; a child placed
// before an indexed one is counted in that one's slot (placed) instead of taking a slot of its
// own, so no later slot moves either. While the index is irregular (holes or placed children), a
// tree of counts over the slots (Fenwick) tells how many children lie before a slot; it is built
// by the first question asked then, so changes with no question between them cost constant time,
// and kept by later changes in O(log N). The index is made regular again in one pass once holes or
// placed children are the majority, or once enough questions have been asked to pay for the pass.
struct ChildIndex {
    std::vector<CKeyedObjectTree::Node*> slots;  // null where a child left
    // The tree of counts of each slot's shortfall: 1 for a hole, minus the children placed in it
    // for a live one; empty while not built or regular.
    std::vector<int32_t> counts;
    size_t holes = 0;
    size_t placed = 0;
    size_t paid = 0;  // questions and walks since the index became irregular
    CKeyedObjectTree::Node* lastIndexed = nullptr;  // the live child in the last slot

    size_t Live() const { return slots.size() - holes + placed; }
    bool Regular() const { return holes == 0 && placed == 0; }
    bool Counted() const { return !counts.empty(); }

    // The shortfall of the slots before `slot` (how many fewer children they hold than slots);
    // the counts are built when the index is irregular.
    ptrdiff_t ShortBefore(size_t slot) const {
        ptrdiff_t sum = 0;
        if (Regular()) return sum;
        for (size_t i = slot; i > 0; i &= i - 1) sum += counts[i - 1];
        return sum;
    }

    void Append(CKeyedObjectTree::Node& child);
    void Leave(CKeyedObjectTree::Node& child);
    void Place(CKeyedObjectTree::Node& child, size_t slot);
    void LeavePlaced(CKeyedObjectTree::Node& child);
    // Readies the index for a question about positions (the counts built, or the index rebuilt).
    void PrepareToAnswer(CKeyedObjectTree::Node& parent);
    void Count();
    void Adjust(size_t slot, int32_t shortfall);
    void CloseHoles();
    void Rebuild(CKeyedObjectTree::Node& parent);
    void SettleIfRegular();
    void Settled();  // regular: nothing to count
    // The position of an indexed child, after PrepareToAnswer.
    size_t PositionOf(const CKeyedObjectTree::Node& child) const;
    // The slot holding the child at `position` (< Live()) and how many children of that slot
    // lie before it, after PrepareToAnswer.
    size_t SlotAt(size_t position, size_t& offset) const;
};

}  // namespace

// What an operation reads once the key is found lies in one cache line with the key: a node is
// made by std::allocate_shared into a chunk of the pool that starts on a line, where its reference
// counts and allocator take the first 32 bytes, the object and the tree's own reference the next
// 32 (a walk reads them with the links), so the key starts the second line and the links and slot
// fill it. The third line holds what only a parent or a removal reads.
struct CKeyedObjectTree::Node {
    UnknownPtr object;
    // The tree's own reference, from the node's making to its removal; a walk that still holds the
    // node keeps it past that.
    std::shared_ptr<Node> held;
    std::string key;
    Node* parent = nullptr;
    Node* prev = nullptr;
    Node* next = nullptr;
    uint32_t slot = 0;  // in the parent's index, when it is there (its own, or the one it is placed in)
    uint32_t ahead : 30 = 0;  // children placed in its slot (just before it), while it is indexed
    uint32_t placed : 1 = false;  // counted in the slot of a later child instead of one of its own
    uint32_t indexed : 1 = false;  // holds a slot of its own in the parent's index
    Node* first = nullptr;
    Node* last = nullptr;
    size_t childCount = 0;
    std::unique_ptr<ChildIndex> index;  // made with the first child

    ChildIndex& Index() {
        if (!index) index = std::make_unique<ChildIndex>();
        return *index;
    }
};

// Chunks of one size (the size of a node with its reference counts) carved from blocks that
// double up to a limit; a chunk given back goes on a list and is the next one taken, so a removal
// followed by an insertion reuses memory still in the caches. Chunks start on cache lines.
class CKeyedObjectTree::NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() {
        for (void* block : blocks_) ::operator delete(block, kLine);
    }

    void* Take(size_t size) {
        if (chunk_ == 0) chunk_ = (size + kLine_ - 1) / kLine_ * kLine_;
        if (size > chunk_) return ::operator new(size);
        if (free_) return std::exchange(free_, free_->next);
        if (room_ == 0) Carve();
        --room_;
        return std::exchange(next_, next_ + chunk_);
    }

    void Give(void* chunk, size_t size) {
        if (size > chunk_) return ::operator delete(chunk);
        free_ = ::new (chunk) Free{free_};
    }

private:
    struct Free {
        Free* next;
    };
    static constexpr size_t kLine_ = 64;
    static constexpr std::align_val_t kLine{kLine_};
    static constexpr size_t kMostChunksPerBlock = 4096;

    void Carve() {
        const size_t chunks = std::min(kMostChunksPerBlock, size_t{16} << std::min<size_t>(blocks_.size(), 8));
        // Room for the entry first, so that the block, once made, is never lost to a failed push;
        // grown by doubling, so that many blocks do not copy the list once each.
        if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 1);
        blocks_.push_back(::operator new(chunks * chunk_, kLine));
        next_ = static_cast<std::byte*>(blocks_.back());
        room_ = chunks;
    }

    std::vector<void*> blocks_;
    size_t chunk_ = 0;
    std::byte* next_ = nullptr;
    size_t room_ = 0;
    Free* free_ = nullptr;
};

namespace {

// Hands the pool's chunks to std::allocate_shared; every copy (the one inside each node's reference
// counts among them) keeps the pool alive.
template <class T>
struct PoolAllocator {
    using value_type = T;
    using Pool = CKeyedObjectTree::NodePool;

    explicit PoolAllocator(std::shared_ptr<Pool> owner) : pool(std::move(owner)) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool) {}  // NOLINT: rebinding converts

    T* allocate(size_t count) { return static_cast<T*>(pool->Take(count * sizeof(T))); }
    void deallocate(T* chunk, size_t count) { pool->Give(chunk, count * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool == other.pool;
    }

    std::shared_ptr<Pool> pool;
};

size_t LowestBit(size_t i) { return i & (~i + 1); }

// A question over an irregular index costs a walk of the counts (about log N steps); this many of
// them cost about as much as one pass rebuilding the index over N slots.
constexpr size_t kQuestionsPerClosing = 16;

void ChildIndex::Append(CKeyedObjectTree::Node& child) {
    const size_t i = slots.size() + 1;  // the new slot, counted from 1 as the tree counts
    slots.push_back(&child);
    // A count covers the slots (i - lowest bit of i, i]; the new slot falls short of nothing.
    if (Counted()) counts.push_back(static_cast<int32_t>(ShortBefore(i - 1) - ShortBefore(i - LowestBit(i))));
    child.slot = static_cast<uint32_t>(i - 1);
    child.ahead = 0;
    child.indexed = true;
    lastIndexed = &child;
}

void ChildIndex::Adjust(size_t slot, int32_t shortfall) {
    if (!Counted()) return;
    for (size_t i = slot + 1; i <= slots.size(); i += LowestBit(i)) counts[i - 1] += shortfall;
}

void ChildIndex::Leave(CKeyedObjectTree::Node& child) {
    if (child.ahead > 0) {  // the child placed just before it takes its slot over
        CKeyedObjectTree::Node& heir = *child.prev;
        heir.placed = false;
        heir.indexed = true;
        heir.slot = child.slot;
        heir.ahead = child.ahead - 1;
        child.ahead = 0;
        child.indexed = false;
        slots[child.slot] = &heir;
        if (&child == lastIndexed) lastIndexed = &heir;
        --placed;
        Adjust(child.slot, 1);
        SettleIfRegular();
        return;
    }
    if (&child == lastIndexed) lastIndexed = child.prev;
    child.indexed = false;
    if (child.slot + 1 == slots.size()) {  // the last slot goes, and any holes before it
        slots.pop_back();
        if (Counted()) counts.pop_back();
        while (!slots.empty() && !slots.back()) {
            slots.pop_back();
            if (Counted()) counts.pop_back();
            --holes;
        }
        SettleIfRegular();
        return;
    }
    slots[child.slot] = nullptr;
    ++holes;
    Adjust(child.slot, 1);
    if (holes * 2 > slots.size() && placed == 0) CloseHoles();
}

void ChildIndex::Place(CKeyedObjectTree::Node& child, size_t slot) {
    child.placed = true;
    child.slot = static_cast<uint32_t>(slot);
    ++slots[slot]->ahead;
    ++placed;
    Adjust(slot, -1);
}

void ChildIndex::LeavePlaced(CKeyedObjectTree::Node& child) {
    child.placed = false;
    --slots[child.slot]->ahead;
    --placed;
    Adjust(child.slot, 1);
    SettleIfRegular();
}

void ChildIndex::PrepareToAnswer(CKeyedObjectTree::Node& parent) {
    if (Regular()) return;
    if (++paid * kQuestionsPerClosing >= slots.size() || placed * 2 > slots.size()) {
        Rebuild(parent);
    } else if (!Counted()) {
        Count();
    }
}

void ChildIndex::Count() {
    counts.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) counts[i] = slots[i] ? -static_cast<int32_t>(slots[i]->ahead) : 1;
    for (size_t i = 1; i <= slots.size(); ++i) {  // each count adds itself to the one covering it
        const size_t up = i + LowestBit(i);
        if (up <= slots.size()) counts[up - 1] += counts[i - 1];
    }
}

void ChildIndex::CloseHoles() {
    size_t kept = 0;
    for (CKeyedObjectTree::Node* child : slots) {
        if (!child) continue;
        child->slot = static_cast<uint32_t>(kept);
        slots[kept++] = child;
    }
    slots.resize(kept);
    holes = 0;
    Settled();
}

// Every child up to the last indexed one gets a slot of its own again, in list order.
void ChildIndex::Rebuild(CKeyedObjectTree::Node& parent) {
    slots.clear();
    for (CKeyedObjectTree::Node* child = lastIndexed ? parent.first : nullptr; child; child = child->next) {
        child->slot = static_cast<uint32_t>(slots.size());
        child->placed = false;
        child->indexed = true;
        child->ahead = 0;
        slots.push_back(child);
        if (child == lastIndexed) break;
    }
    holes = 0;
    placed = 0;
    Settled();
}

void ChildIndex::SettleIfRegular() {
    if (Regular()) Settled();
}

void ChildIndex::Settled() {
    counts.clear();
    paid = 0;
}

size_t ChildIndex::PositionOf(const CKeyedObjectTree::Node& child) const {
    return static_cast<size_t>(static_cast<ptrdiff_t>(child.slot) - ShortBefore(child.slot)) + child.ahead;
}

size_t ChildIndex::SlotAt(size_t position, size_t& offset) const {
    offset = 0;
    if (Regular()) return position;
    // Descends the Fenwick tree to the last slot before which fewer than position + 1 children lie.
    size_t slot = 0;
    size_t wanted = position + 1;
    size_t step = 1;
    while (step * 2 <= slots.size()) step *= 2;
    for (; step > 0; step /= 2) {
        if (slot + step > slots.size()) continue;
        const auto children = static_cast<size_t>(static_cast<ptrdiff_t>(step) - counts[slot + step - 1]);
        if (children < wanted) {
            slot += step;
            wanted -= children;
        }
    }
    offset = wanted - 1;
    return slot;
}

using Node = CKeyedObjectTree::Node;

[[noreturn]] void Refuse(const std::string& why) {
    throw RWError(errors::InvalidProcedureCall, why, "KeyedObjectTree");
}

// Kept in the node, so that asking does not read the parent's slots (a cache miss of its own at
// 100k children).
bool Indexed(const Node& child) { return child.indexed; }

// Indexes the next child after those indexed; answers it, or null when every child is indexed.
Node* IndexNext(Node& parent) {
    ChildIndex& index = parent.Index();
    Node* next = index.lastIndexed ? index.lastIndexed->next : parent.first;
    if (next) index.Append(*next);
    return next;
}

size_t PositionOf(Node& child) {
    Node& parent = *child.parent;
    if (&child == parent.first) return 0;
    if (&child == parent.last) return parent.childCount - 1;
    // A placed child lies the steps to the child whose slot it is counted in before that one.
    size_t steps = 0;
    Node* indexed = &child;
    for (; indexed->placed; indexed = indexed->next) ++steps;
    if (!Indexed(*indexed)) {
        for (Node* next = IndexNext(parent); next && next != indexed;) next = IndexNext(parent);
    }
    ChildIndex& index = *parent.index;
    index.PrepareToAnswer(parent);
    index.paid += steps;
    return index.PositionOf(*indexed) - steps;
}

Node* ChildAt(Node& parent, size_t position) {
    if (position >= parent.childCount) return nullptr;
    if (position == 0) return parent.first;
    if (position == parent.childCount - 1) return parent.last;
    ChildIndex& index = parent.Index();
    while (index.Live() <= position) IndexNext(parent);
    index.PrepareToAnswer(parent);
    size_t offset = 0;
    Node* child = index.slots[index.SlotAt(position, offset)];
    const size_t back = child->ahead - offset;  // the placed children of the slot lie before it
    index.paid += back;
    for (size_t step = 0; step < back; ++step) child = child->prev;
    return child;
}

void Unlink(Node& node) {
    Node* parent = node.parent;
    if (!parent) return;
    if (node.placed) {
        parent->index->LeavePlaced(node);
    } else if (Indexed(node)) {
        parent->index->Leave(node);
    }
    (node.prev ? node.prev->next : parent->first) = node.next;
    (node.next ? node.next->prev : parent->last) = node.prev;
    --parent->childCount;
    node.parent = node.prev = node.next = nullptr;
}

// Links a detached node into `parent` before `before`, or as the last child when that is null.
void LinkBefore(Node& node, Node& parent, Node* before) {
    if (before) {
        if (before->placed || Indexed(*before)) parent.index->Place(node, before->slot);
    } else if (ChildIndex& index = parent.Index(); index.Live() == parent.childCount) {
        index.Append(node);  // appending keeps a complete index complete
    }
    node.parent = &parent;
    node.next = before;
    node.prev = before ? before->prev : parent.last;
    (node.prev ? node.prev->next : parent.first) = &node;
    (before ? before->prev : parent.last) = &node;
    ++parent.childCount;
}

bool IsWithin(const Node* node, const Node& ancestor) {
    for (; node; node = node->parent) {
        if (node == &ancestor) return true;
    }
    return false;
}

const std::string& KeyOf(const Node* node) {
    static const std::string none;
    return node ? node->key : none;
}

UnknownPtr ObjectOf(const Node* node) { return node ? node->object : nullptr; }

// Walks the children a parent had when the walk started, skipping any that have left it since.
class ChildWalk : public IZEPIterator {
public:
    explicit ChildWalk(std::shared_ptr<Node> parent) : parent_(std::move(parent)) { Reset(); }

    UnknownPtr Current() override { return current_ ? current_->object : nullptr; }

    bool MoveNext() override {
        current_.reset();
        while (next_ < children_.size()) {
            auto& child = children_[next_++];
            if (child->parent == parent_.get()) {
                current_ = child;
                return true;
            }
        }
        return false;
    }

    void Reset() override {
        children_.clear();
        for (Node* child = parent_->first; child; child = child->next) {
            children_.push_back(child->held);
        }
        next_ = 0;
        current_.reset();
    }

private:
    std::shared_ptr<Node> parent_;
    std::vector<std::shared_ptr<Node>> children_;
    size_t next_ = 0;
    std::shared_ptr<Node> current_;
};

}  // namespace

CKeyedObjectTree::~CKeyedObjectTree() {
    // Walks still held elsewhere keep their nodes alive; cut every link so they end at once. The
    // nodes (and their objects) go once the index is empty, so nothing finds a node going.
    std::vector<std::shared_ptr<Node>> going;
    going.reserve(nodes_.Size());
    nodes_.ForEach([&going](Node* node) {
        node->parent = node->prev = node->next = node->first = node->last = nullptr;
        node->index.reset();
        going.push_back(std::move(node->held));
    });
    nodes_.Clear();
}

CKeyedObjectTree::Node* CKeyedObjectTree::FindOrNull(const std::string& key) const {
    Node* const* found = nodes_.Find(key);
    return found ? *found : nullptr;
}

CKeyedObjectTree::Node& CKeyedObjectTree::Find(const std::string& key) const {
    return Find(key, FlatKeyIndex<Node*>::Hash(key));
}

CKeyedObjectTree::Node& CKeyedObjectTree::Find(const std::string& key, size_t hash) const {
    if (key.empty()) Refuse("A tree key is empty");
    Node* const* found = nodes_.Find(key, hash);
    if (!found) Refuse("Key not in the tree: " + key);
    return **found;
}

CKeyedObjectTree::Node& CKeyedObjectTree::NewNode(const std::string& key,
                                                  const UnknownPtr& object) {
    if (key.empty()) Refuse("A tree key is empty");
    if (!pool_) pool_ = std::make_shared<NodePool>();
    auto node = std::allocate_shared<Node>(PoolAllocator<Node>(pool_));
    node->key = key;
    // One hashing of the key both refuses a taken one and files the new node.
    if (!nodes_.Insert(node->key, node.get()).second) {
        throw RWError(errors::DuplicateKey, "Key already in the tree: " + key, "KeyedObjectTree");
    }
    node->object = object;
    node->held = node;
    return *node;
}

void CKeyedObjectTree::CheckPlacement(const Node& relative, TreeRelation relation) const {
    switch (relation) {
        case TreeRelation::Around:
        case TreeRelation::Inside:
            return;
        case TreeRelation::Before:
        case TreeRelation::After:
            if (&relative == root_) Refuse("The root of a tree has no siblings");
            return;
    }
    Refuse("Unknown tree relation " + std::to_string(static_cast<int32_t>(relation)));
}

void CKeyedObjectTree::Place(Node& node, Node& relative, TreeRelation relation) {
    switch (relation) {
        case TreeRelation::Around:
            if (Node* parent = relative.parent) {
                LinkBefore(node, *parent, &relative);
                Unlink(relative);
            } else {
                root_ = &node;
            }
            LinkBefore(relative, node, nullptr);
            return;
        case TreeRelation::Inside:
            while (Node* child = relative.first) {
                Unlink(*child);
                LinkBefore(*child, node, nullptr);
            }
            LinkBefore(node, relative, nullptr);
            return;
        case TreeRelation::Before:
            LinkBefore(node, *relative.parent, &relative);
            return;
        case TreeRelation::After:
            LinkBefore(node, *relative.parent, relative.next);
            return;
    }
}

void CKeyedObjectTree::AddRoot(const std::string& key, const UnknownPtr& object) {
    if (root_) Refuse("The tree already has a root");
    root_ = &NewNode(key, object);
}

void CKeyedObjectTree::Add(const std::string& key, const UnknownPtr& object,
                           const std::string& parentKey) {
    Node& parent = Find(parentKey);
    LinkBefore(NewNode(key, object), parent, nullptr);
}

void CKeyedObjectTree::Insert(const std::string& key, const UnknownPtr& object,
                              const std::string& relativeKey, TreeRelation relation) {
    Node& relative = Find(relativeKey);
    CheckPlacement(relative, relation);
    Place(NewNode(key, object), relative, relation);
}

void CKeyedObjectTree::Move(const std::string& key, const std::string& relativeKey,
                            TreeRelation relation, int32_t, int32_t& result) {
    Node& node = Find(key);
    Node& relative = Find(relativeKey);
    CheckPlacement(relative, relation);
    if (IsWithin(&relative, node)) Refuse("A tree node cannot be placed inside itself: " + key);
    Unlink(node);
    Place(node, relative, relation);
    result = 0;
}

void CKeyedObjectTree::Remove(const std::string& key) {
    Node& node = Find(key);
    if (&node == root_) {
        if (node.childCount > 0) {
            Refuse("The root of a tree cannot be removed while it has children");
        }
        root_ = nullptr;
    } else {
        Node& parent = *node.parent;
        Node* before = node.next;
        Unlink(node);
        while (Node* child = node.first) {
            Unlink(*child);
            LinkBefore(*child, parent, before);
        }
    }
    node.object.reset();
    nodes_.Erase(key);
    node.held.reset();  // last: `key` may be the node's own
}

UnknownPtr CKeyedObjectTree::Item(const std::string& key) { return Find(key).object; }

UnknownPtr CKeyedObjectTree::Parent(const std::string& key) { return ObjectOf(Find(key).parent); }

std::string CKeyedObjectTree::ParentKey(const std::string& key) { return KeyOf(Find(key).parent); }

UnknownPtr CKeyedObjectTree::FirstChild(const std::string& key) {
    return ObjectOf(Find(key).first);
}

std::string CKeyedObjectTree::FirstChildKey(const std::string& key) {
    return KeyOf(Find(key).first);
}

std::string CKeyedObjectTree::LastChildKey(const std::string& key) { return KeyOf(Find(key).last); }

UnknownPtr CKeyedObjectTree::NextSibling(const std::string& key) {
    return ObjectOf(Find(key).next);
}

std::string CKeyedObjectTree::NextSiblingKey(const std::string& key) {
    return KeyOf(Find(key).next);
}

std::string CKeyedObjectTree::PrevSiblingKey(const std::string& key) {
    return KeyOf(Find(key).prev);
}

int32_t CKeyedObjectTree::ChildCount(const std::string& key) {
    return static_cast<int32_t>(Find(key).childCount);
}

std::shared_ptr<IZEPIterator> CKeyedObjectTree::Children(const std::string& key) {
    return std::make_shared<ChildWalk>(Find(key).held);
}

namespace {

// A complete and regular index holds the children in an array, which the walk reads in place of
// the list; a regular index is first completed in the same pass over the list.
template <class Take>
void VisitChildren(Node& parent, Take&& take) {
    if (parent.childCount == 0) return;
    ChildIndex& index = parent.Index();
    if (index.Regular() && index.Live() < parent.childCount) {
        while (IndexNext(parent)) {}
    }
    if (!index.Regular() || index.Live() != parent.childCount) {
        for (const Node* child = parent.first; child; child = child->next) take(*child);
        return;
    }
    for (const Node* child : index.slots) take(*child);
}

}  // namespace

void CKeyedObjectTree::ChildObjects(const std::string& key, std::vector<IUnknown*>& objects) {
    Node& parent = Find(key);
    objects.reserve(objects.size() + parent.childCount);
    VisitChildren(parent, [&](const Node& child) { objects.push_back(child.object.get()); });
}

void CKeyedObjectTree::ChildKeys(const std::string& key, std::vector<std::string_view>& keys) {
    Node& parent = Find(key);
    keys.reserve(keys.size() + parent.childCount);
    VisitChildren(parent, [&](const Node& child) { keys.emplace_back(child.key); });
}

bool CKeyedObjectTree::HasChild(const std::string& parentKey, const std::string& childKey) {
    const Node* parent = FindOrNull(parentKey);
    const Node* child = FindOrNull(childKey);
    return parent && child && child->parent == parent;
}

int32_t CKeyedObjectTree::IndexOfChild(const std::string& parentKey, const std::string& childKey) {
    Node& parent = Find(parentKey);
    Node* child = FindOrNull(childKey);
    if (!child || child->parent != &parent) return 0;
    return static_cast<int32_t>(PositionOf(*child) + 1);
}

std::string CKeyedObjectTree::ChildKeyAt(const std::string& parentKey, int32_t index) {
    Node& parent = Find(parentKey);
    if (index < 1) return {};
    return KeyOf(ChildAt(parent, static_cast<size_t>(index) - 1));
}

}  // namespace rw
