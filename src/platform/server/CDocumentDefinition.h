#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/server/CDatasetCollection.h"
#include "platform/server/CDefinitionNode.h"
#include "platform/server/CFormatObject.h"
#include "core/FlatKeyIndex.h"
#include "platform/server/CServerObject.h"
#include "platform/server/NodeKeySet.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw::server {

class CDocumentManipulator;

// A document definition (type 55): three node trees, a hashed index of the nodes by key, the
// datasets and the default formats. Keys are unique within the definition, nodes and fields
// alike, and never issued twice.
class CDocumentDefinition : public CServerObject,
                            public IDocumentDefinition2,
                            public IDefinitionSource,
                            public std::enable_shared_from_this<CDocumentDefinition> {
public:
    // A definition whose trees hold their roots: a container (tree 1), a page header (tree 2)
    // and a page footer (tree 3).
    static std::shared_ptr<CDocumentDefinition> Create(std::weak_ptr<CServer> server, std::string id);
    CDocumentDefinition(std::weak_ptr<CServer> server, std::string id);

    std::shared_ptr<IDefinitionNode> FindNode(int32_t treeType, const std::string& key) override;
    std::shared_ptr<IDefinitionNode> GetTree(int32_t treeType) override;
    std::shared_ptr<IDatasetCollection> Datasets() override;
    std::shared_ptr<IFormatObject> DefaultFormat(int32_t kind) override;
    std::shared_ptr<IServerObject> ServerObject() override;
    // Keeps the mode; the in-memory server gives it no further meaning.
    void Prepare(int32_t mode) override;
    std::shared_ptr<IDefinitionNode> CreateTree(int32_t treeType, int32_t sectionType) override;
    std::shared_ptr<IDefinitionNode> AddSectionNode(const std::shared_ptr<ISectionNodeList>& parent,
                                                    int32_t sectionType) override;
    // What Prepare was given; 0 before.
    int32_t PreparedMode() const { return preparedMode_; }

    // A key no node or field of this definition has had. Fails with InvalidArgument, the counter
    // left as it stood, once the counter has issued its last (kLastIssuedNumber, ServerCommon.h).
    std::string IssueKey();
    // Reserves a key chosen by the caller; fails with InvalidArgument when it is empty or taken.
    void ClaimKey(std::string_view key);
    // Makes room for `count` more keys, so that claiming many never rehashes on the way.
    void ReserveKeys(std::size_t count);
    // A node outside every tree, under a key that was issued or claimed for it.
    std::shared_ptr<CDefinitionNode> NewNode(int32_t nodeType, int32_t subtype, std::string key) const;

    // Fails with InvalidArgument for a tree type outside 1..3.
    const std::shared_ptr<CDefinitionNode>& Root(int32_t tree) const;
    // Puts a whole tree in place of the current one.
    void SetRoot(int32_t tree, std::shared_ptr<CDefinitionNode> root);
    // The same for a tree every key of whose fields and controls was claimed while it was built:
    // they are not claimed again.
    void SetClaimedRoot(int32_t tree, std::shared_ptr<CDefinitionNode> root);
    // Puts a fresh section root, under a newly issued key, in place of the tree.
    void PlantRoot(int32_t tree);
    // The node of that key in any tree; null when there is none.
    std::shared_ptr<CDefinitionNode> Node(const std::string& key) const;
    // Whether this very node is indexed here under its key.
    bool Holds(const CDefinitionNode& node) const;
    // What a node key is hashed to in the index, for the lookups below that take it.
    static std::size_t NodeKeyHash(std::string_view key) { return decltype(nodes_)::Hash(key); }
    // The node of that key in that tree; fails like FindNode.
    std::shared_ptr<CDefinitionNode> NodeIn(int32_t tree, const std::string& key) const;
    // The same node, without a reference of the caller's own: valid while the tree holds it.
    CDefinitionNode& NodeAt(int32_t tree, const std::string& key) const;
    // The same for a key the caller hashed already (NodeKeyHash).
    CDefinitionNode& NodeAt(int32_t tree, std::string_view key, std::size_t keyHash) const;
    // Links `node` (with everything below it) under `parent` before a 0-based index.
    void Attach(CDefinitionNode& parent, std::size_t index, const std::shared_ptr<CDefinitionNode>& node);
    // Unlinks a node with everything below it and answers the index it had; fails with
    // InvalidArgument for a root or a node outside the trees.
    std::size_t Detach(CDefinitionNode& node);
    // The same for a caller that holds the node's parent (null fails) and keeps it through the
    // call; sets `index` and hands over the tree's reference to the node. A batch removal would
    // otherwise lock the parent's and the node's shared counts once more per node, each a locked
    // operation that waits for the cache misses before it.
    std::shared_ptr<CDefinitionNode> Take(CDefinitionNode& node, CDefinitionNode* parent, std::size_t& index);
    // The same for a node NodeAt has just answered for the key hashed to `keyHash`: the index is
    // not asked again whether it holds the node, and the key is not hashed again to take it out.
    std::shared_ptr<CDefinitionNode> TakeFound(CDefinitionNode& node, std::size_t keyHash, CDefinitionNode* parent,
                                               std::size_t& index);
    // Moves a node with everything below it under another parent of its tree, before a 0-based
    // index, and answers the index it had. Nothing below it is indexed again, so a move costs
    // the same however much it carries. Fails with InvalidArgument for a root, a node outside
    // the trees, a parent in another tree or below the node.
    std::size_t Relink(CDefinitionNode& node, CDefinitionNode& parent, std::size_t index);

    const std::shared_ptr<CDatasetCollection>& OwnDatasets() const { return datasets_; }
    const std::map<int32_t, std::shared_ptr<CFormatObject>>& DefaultFormats() const { return defaultFormats_; }
    void SetDefaultFormat(int32_t kind, std::shared_ptr<CFormatObject> format);
    // The manipulator whose changes the definition holds uncommitted (null: none). What the
    // definition makes on first use while they are held (a default format) goes with them should
    // they be taken back, and stays once they are committed.
    void HeldBy(CDocumentManipulator* manipulator) { heldBy_ = manipulator; }
    CDocumentManipulator* HeldBy() const { return heldBy_; }
    uint64_t LastKeyNumber() const { return lastKey_; }
    void SetLastKeyNumber(uint64_t number) { lastKey_ = number; }
    bool ThresholdsHidden() const { return thresholdsHidden_; }
    void SetThresholdsHidden(bool hidden) { thresholdsHidden_ = hidden; }
    // The server the definition belongs to; fails when it is gone.
    std::shared_ptr<CServer> OwnServer() const { return Server(); }
    // How often a caller entered a tree (GetTree or FindNode): tests assert that an answer the
    // library keeps walks nothing.
    uint64_t WalkCount() const { return walkCount_; }

private:
    static void CheckTree(int32_t tree);
    // Indexes (or drops from the index) a node and every node below it.
    void Index(CDefinitionNode& top, int32_t tree, bool claimContents = true);
    void PutRoot(int32_t tree, std::shared_ptr<CDefinitionNode> root, bool claimContents);
    void Unindex(CDefinitionNode& top, std::size_t topKeyHash);
    bool Holds(const CDefinitionNode& node, std::size_t keyHash) const;
    [[noreturn]] static void FailTake(const CDefinitionNode& node);

    std::array<std::shared_ptr<CDefinitionNode>, 3> roots_;
    // Views of the nodes' own keys, each hashed whole: a batch takes many nodes out, and keys
    // issued one after another would otherwise share long runs that every removal walks.
    FlatKeyIndex<CDefinitionNode*, false> nodes_;
    NodeKeySet keys_;
    uint64_t lastKey_ = 0;
    bool thresholdsHidden_ = false;
    uint64_t walkCount_ = 0;
    int32_t preparedMode_ = 0;
    std::shared_ptr<CDatasetCollection> datasets_ = std::make_shared<CDatasetCollection>();
    std::map<int32_t, std::shared_ptr<CFormatObject>> defaultFormats_;
    CDocumentManipulator* heldBy_ = nullptr;
};

}  // namespace rw::server
