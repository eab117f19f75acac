#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWError.h"

namespace rw {

// Where Insert and Move place a node relative to another.
enum class TreeRelation : int32_t {
    Around = 0,  // takes the relative's place; the relative becomes its last child
    Inside = 1,  // becomes the relative's only child, taking over the relative's former children
    Before = 2,  // immediately before the relative, as its sibling
    After = 3    // immediately after the relative, as its sibling
};

// An ordered tree of objects under unique text keys; a node may hold no object. Keys compare
// exactly. Every operation that names a key that is empty or not in the tree raises 5, a key
// that is already taken raises 457, and a placement that would put a node inside itself or
// beside the root raises 5; a raised error leaves the tree as it was.
class IKeyedObjectTree : public virtual IUnknown {
public:
    // Raises 5 when the tree already has a root.
    virtual void AddRoot(const std::string& key, const UnknownPtr& object) = 0;
    // Appends the node as the parent's last child.
    virtual void Add(const std::string& key, const UnknownPtr& object,
                     const std::string& parentKey) = 0;
    // A relation outside 0-3 raises 5.
    virtual void Insert(const std::string& key, const UnknownPtr& object,
                        const std::string& relativeKey, TreeRelation relation) = 0;
    // Re-places the node with its subtree. `flag` is passed as -1; `result` is set to 0.
    virtual void Move(const std::string& key, const std::string& relativeKey, TreeRelation relation,
                      int32_t flag, int32_t& result) = 0;
    // The node leaves the tree; its children take its place among its parent's children, in
    // their order. Raises 5 for a root that still has children.
    virtual void Remove(const std::string& key) = 0;

    // The node's object; null for a node added without one.
    virtual UnknownPtr Item(const std::string& key) = 0;
    // Null / empty at the root.
    virtual UnknownPtr Parent(const std::string& key) = 0;
    virtual std::string ParentKey(const std::string& key) = 0;
    // Null / empty when the node has no child.
    virtual UnknownPtr FirstChild(const std::string& key) = 0;
    virtual std::string FirstChildKey(const std::string& key) = 0;
    virtual std::string LastChildKey(const std::string& key) = 0;
    // Null / empty after the last sibling and at the root.
    virtual UnknownPtr NextSibling(const std::string& key) = 0;
    virtual std::string NextSiblingKey(const std::string& key) = 0;
    // Empty before the first sibling and at the root.
    virtual std::string PrevSiblingKey(const std::string& key) = 0;
    virtual int32_t ChildCount(const std::string& key) = 0;
    // Walks the children as they were when the walk started (or was Reset); Current is the
    // child's object. A child moved away or removed before it is reached is skipped, so moving
    // the current child elsewhere never cuts the walk short.
    virtual std::shared_ptr<IZEPIterator> Children(const std::string& key) = 0;
    // The objects of the node's children in order, appended to `objects` as plain pointers (null
    // for a child without one), for a reader that visits every child without changing the tree:
    // no reference is taken, so a pointer is valid only while its node stays in the tree. Raises
    // as Children does.
    virtual void ChildObjects(const std::string& key, std::vector<IUnknown*>& objects) = 0;
    // The keys of the node's children in order, appended to `keys` as views of the nodes' own
    // keys, on the same terms: a view is valid only while its node stays in the tree.
    virtual void ChildKeys(const std::string& key, std::vector<std::string_view>& keys) = 0;

    // Whether `key` is in the tree, without raising: a caller asking after a key that is often
    // gone (a removed field's) need not take an error for its answer. The library's tree answers
    // in constant time; a tree that does not answer it itself answers through Item, taking the
    // error 5 of a key it does not hold as the answer (any other error is raised).
    virtual bool Contains(const std::string& key) {
        if (key.empty()) return false;
        try {
            Item(key);
            return true;
        } catch (const RWError& error) {
            if (error.Number() != errors::InvalidProcedureCall) throw;
            return false;
        }
    }
    // Whether `childKey` is a child of `parentKey`, in constant time; false when either is not
    // in the tree.
    virtual bool HasChild(const std::string& parentKey, const std::string& childKey) = 0;
    // Positions in amortised constant time, so that callers need not walk sibling chains.
    // The 1-based position of `childKey` among the children of `parentKey`; 0 when it is not one
    // of them (also when it is not in the tree).
    virtual int32_t IndexOfChild(const std::string& parentKey, const std::string& childKey) = 0;
    // The key of the child at the 1-based `index`; empty outside 1..ChildCount.
    virtual std::string ChildKeyAt(const std::string& parentKey, int32_t index) = 0;
};

}  // namespace rw
