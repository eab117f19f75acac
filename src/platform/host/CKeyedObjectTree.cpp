#include "platform/host/CKeyedObjectTree.h"

#include "reportwriting/RWError.h"

namespace rw {
namespace {

// A parent's index of positions: slots for its first children in order, each child knowing its
// slot. A child that leaves leaves a hole instead of moving every later slot. While there are
// holes, a tree of counts over the slots (Fenwick) tells how many lie before a slot; it is built
// by the first question asked over holes, so removals with no question between them cost constant
// time, and kept by later removals in O(log N). The holes are closed in one pass once they are the
// majority, or once enough questions have been asked over them to pay for the pass. A child
// placed before an indexed one cuts the slots back to it; questions extend them again as far as
// they need.
struct ChildIndex {
    std::vector<CKeyedObjectTree::Node*> slots;  // null where a child left
    std::vector<uint32_t> holeCounts;  // the tree of counts; empty while not built or no holes
    size_t holes = 0;
    size_t questionsOverHoles = 0;
    CKeyedObjectTree::Node* lastIndexed = nullptr;  // the live child in the last filled slot

    size_t Live() const { return slots.size() - holes; }
    bool Counted() const { return !holeCounts.empty(); }

    // Holes among the slots before `slot`; the counts are built when there are holes.
    size_t HolesBefore(size_t slot) const {
        size_t sum = 0;
        if (holes == 0) return sum;
        for (size_t i = slot; i > 0; i &= i - 1) sum += holeCounts[i - 1];
        return sum;
    }

    void Append(CKeyedObjectTree::Node& child);
    void Leave(CKeyedObjectTree::Node& child);
    void CutBackTo(size_t slot, CKeyedObjectTree::Node* lastBefore);
    // Readies the index for a question about positions (the counts built, or the holes closed).
    void PrepareToAnswer();
    void CountHoles();
    void CloseHoles();
    void Closed();  // no holes left: nothing to count
    // The slot of the `index`th live child (0-based); `index` < Live(), after PrepareToAnswer.
    size_t SlotOfLive(size_t index) const;
};

}  // namespace

struct CKeyedObjectTree::Node : std::enable_shared_from_this<Node> {
    std::string key;
    UnknownPtr object;
    Node* parent = nullptr;
    Node* prev = nullptr;
    Node* next = nullptr;
    Node* first = nullptr;
    Node* last = nullptr;
    size_t childCount = 0;
    size_t slot = 0;  // in the parent's index, when it is there
    std::unique_ptr<ChildIndex> index;  // made with the first child

    ChildIndex& Index() {
        if (!index) index = std::make_unique<ChildIndex>();
        return *index;
    }
};

namespace {

size_t LowestBit(size_t i) { return i & (~i + 1); }

// A question over holes costs a walk of the counts (about log N steps); this many of them cost
// about as much as one pass closing the holes over N slots.
constexpr size_t kQuestionsPerClosing = 16;

void ChildIndex::Append(CKeyedObjectTree::Node& child) {
    const size_t i = slots.size() + 1;  // the new slot, counted from 1 as the tree counts
    slots.push_back(&child);
    // A count covers the slots (i - lowest bit of i, i]; the new slot is no hole.
    if (Counted()) {
        const size_t covered = HolesBefore(i - 1) - HolesBefore(i - LowestBit(i));
        holeCounts.push_back(static_cast<uint32_t>(covered));
    }
    child.slot = i - 1;
    lastIndexed = &child;
}

void ChildIndex::Leave(CKeyedObjectTree::Node& child) {
    if (&child == lastIndexed) lastIndexed = child.prev;
    if (child.slot + 1 == slots.size()) {  // the last slot goes, and any holes before it
        slots.pop_back();
        if (Counted()) holeCounts.pop_back();
        while (!slots.empty() && !slots.back()) {
            slots.pop_back();
            if (Counted()) holeCounts.pop_back();
            --holes;
        }
        if (holes == 0) Closed();
        return;
    }
    slots[child.slot] = nullptr;
    ++holes;
    if (Counted()) {
        for (size_t i = child.slot + 1; i <= slots.size(); i += LowestBit(i)) ++holeCounts[i - 1];
    }
    if (holes * 2 > slots.size()) CloseHoles();
}

void ChildIndex::CutBackTo(size_t slot, CKeyedObjectTree::Node* lastBefore) {
    if (Counted()) {
        holes = HolesBefore(slot);  // the counts of the slots kept cover only those slots
        holeCounts.resize(slot);
    } else {
        for (size_t cut = slot; cut < slots.size(); ++cut) {
            if (!slots[cut]) --holes;
        }
    }
    slots.resize(slot);
    if (holes == 0) Closed();
    lastIndexed = lastBefore;
}

void ChildIndex::PrepareToAnswer() {
    if (holes == 0) return;
    if (++questionsOverHoles * kQuestionsPerClosing >= slots.size()) {
        CloseHoles();
    } else if (!Counted()) {
        CountHoles();
    }
}

void ChildIndex::CountHoles() {
    holeCounts.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) holeCounts[i] = slots[i] == nullptr;
    for (size_t i = 1; i <= slots.size(); ++i) {  // each count adds itself to the one covering it
        const size_t up = i + LowestBit(i);
        if (up <= slots.size()) holeCounts[up - 1] += holeCounts[i - 1];
    }
}

void ChildIndex::CloseHoles() {
    size_t kept = 0;
    for (CKeyedObjectTree::Node* child : slots) {
        if (!child) continue;
        child->slot = kept;
        slots[kept++] = child;
    }
    slots.resize(kept);
    holes = 0;
    Closed();
}

void ChildIndex::Closed() {
    holeCounts.clear();
    questionsOverHoles = 0;
}

size_t ChildIndex::SlotOfLive(size_t index) const {
    if (holes == 0) return index;
    // Descends the Fenwick tree to the last slot before which fewer than index + 1 children live.
    size_t slot = 0;
    size_t wanted = index + 1;
    size_t step = 1;
    while (step * 2 <= slots.size()) step *= 2;
    for (; step > 0; step /= 2) {
        if (slot + step > slots.size()) continue;
        const size_t live = step - holeCounts[slot + step - 1];
        if (live < wanted) {
            slot += step;
            wanted -= live;
        }
    }
    return slot;
}

using Node = CKeyedObjectTree::Node;

[[noreturn]] void Refuse(const std::string& why) {
    throw RWError(errors::InvalidProcedureCall, why, "KeyedObjectTree");
}

bool Indexed(const Node& child) {
    const ChildIndex* index = child.parent->index.get();
    return index && child.slot < index->slots.size() && index->slots[child.slot] == &child;
}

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
    if (!Indexed(child)) {
        for (Node* next = IndexNext(parent); next && next != &child;) next = IndexNext(parent);
    }
    ChildIndex& index = *parent.index;
    index.PrepareToAnswer();
    return child.slot - index.HolesBefore(child.slot);
}

Node* ChildAt(Node& parent, size_t position) {
    if (position >= parent.childCount) return nullptr;
    if (position == 0) return parent.first;
    if (position == parent.childCount - 1) return parent.last;
    ChildIndex& index = parent.Index();
    while (index.Live() <= position) IndexNext(parent);
    index.PrepareToAnswer();
    return index.slots[index.SlotOfLive(position)];
}

void Unlink(Node& node) {
    Node* parent = node.parent;
    if (!parent) return;
    if (Indexed(node)) parent->index->Leave(node);
    (node.prev ? node.prev->next : parent->first) = node.next;
    (node.next ? node.next->prev : parent->last) = node.prev;
    --parent->childCount;
    node.parent = node.prev = node.next = nullptr;
}

// Links a detached node into `parent` before `before`, or as the last child when that is null.
void LinkBefore(Node& node, Node& parent, Node* before) {
    if (before) {
        if (Indexed(*before)) parent.index->CutBackTo(before->slot, before->prev);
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
            children_.push_back(child->shared_from_this());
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
    // Walks still held elsewhere keep their nodes alive; cut every link so they end at once.
    for (auto& entry : nodes_) {
        Node& node = *entry.second;
        node.parent = node.prev = node.next = node.first = node.last = nullptr;
        node.index.reset();
    }
}

CKeyedObjectTree::Node* CKeyedObjectTree::FindOrNull(const std::string& key) const {
    const auto found = nodes_.find(key);
    return found == nodes_.end() ? nullptr : found->second.get();
}

CKeyedObjectTree::Node& CKeyedObjectTree::Find(const std::string& key) const {
    if (key.empty()) Refuse("A tree key is empty");
    Node* node = FindOrNull(key);
    if (!node) Refuse("Key not in the tree: " + key);
    return *node;
}

CKeyedObjectTree::Node& CKeyedObjectTree::NewNode(const std::string& key,
                                                  const UnknownPtr& object) {
    if (key.empty()) Refuse("A tree key is empty");
    if (FindOrNull(key)) {
        throw RWError(errors::DuplicateKey, "Key already in the tree: " + key, "KeyedObjectTree");
    }
    auto node = std::make_shared<Node>();
    node->key = key;
    node->object = object;
    Node& created = *node;
    nodes_.emplace(created.key, std::move(node));
    return created;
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
    nodes_.erase(nodes_.find(key));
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
    return std::make_shared<ChildWalk>(Find(key).shared_from_this());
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
