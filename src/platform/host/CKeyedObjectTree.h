#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FlatKeyIndex.h"
#include "reportwriting/IKeyedObjectTree.h"

namespace rw {

// The default keyed object tree. Keys are hashed into one flat array whose entries view each
// node's own key, so a lookup touches a slot and the node it finds; siblings form a linked list,
// so inserting, moving and removing anywhere costs constant time; each parent keeps a lazily
// extended index of its children in which a removal leaves a hole and a child placed before an
// indexed one is counted in that one's slot, both in O(log N), so positions cost O(log N)
// amortised through any mix of changes and queries (see docs/host-services.md).
class CKeyedObjectTree : public IKeyedObjectTree {
public:
    CKeyedObjectTree() = default;
    ~CKeyedObjectTree() override;
    CKeyedObjectTree(const CKeyedObjectTree&) = delete;
    CKeyedObjectTree& operator=(const CKeyedObjectTree&) = delete;

    void AddRoot(const std::string& key, const UnknownPtr& object) override;
    void Add(const std::string& key, const UnknownPtr& object,
             const std::string& parentKey) override;
    void Insert(const std::string& key, const UnknownPtr& object, const std::string& relativeKey,
                TreeRelation relation) override;
    void Move(const std::string& key, const std::string& relativeKey, TreeRelation relation,
              int32_t flag, int32_t& result) override;
    void Remove(const std::string& key) override;

    UnknownPtr Item(const std::string& key) override;
    UnknownPtr Parent(const std::string& key) override;
    std::string ParentKey(const std::string& key) override;
    UnknownPtr FirstChild(const std::string& key) override;
    std::string FirstChildKey(const std::string& key) override;
    std::string LastChildKey(const std::string& key) override;
    UnknownPtr NextSibling(const std::string& key) override;
    std::string NextSiblingKey(const std::string& key) override;
    std::string PrevSiblingKey(const std::string& key) override;
    int32_t ChildCount(const std::string& key) override;
    std::shared_ptr<IZEPIterator> Children(const std::string& key) override;
    void ChildObjects(const std::string& key, std::vector<IUnknown*>& objects) override;
    void ChildKeys(const std::string& key, std::vector<std::string_view>& keys) override;

    bool Contains(const std::string& key) override { return FindOrNull(key) != nullptr; }
    bool HasChild(const std::string& parentKey, const std::string& childKey) override;
    int32_t IndexOfChild(const std::string& parentKey, const std::string& childKey) override;
    std::string ChildKeyAt(const std::string& parentKey, int32_t index) override;

    struct Node;
    class NodePool;

private:
    Node& Find(const std::string& key) const;
    Node& Find(const std::string& key, size_t hash) const;
    Node* FindOrNull(const std::string& key) const;
    Node& NewNode(const std::string& key, const UnknownPtr& object);
    void CheckPlacement(const Node& relative, TreeRelation relation) const;
    void Place(Node& node, Node& relative, TreeRelation relation);

    FlatKeyIndex<Node*> nodes_;  // keyed by a view of each node's own key; each node holds itself
    Node* root_ = nullptr;
    // Where the nodes live: a removal gives its chunk back to the pool instead of freeing it (the
    // allocator merging it with its neighbours missed the caches); a walk holding a node past the
    // tree keeps the pool too.
    std::shared_ptr<NodePool> pool_;
};

}  // namespace rw
