/*
 * Keeps the node trees of a document and two indexes over them: nodes_ finds a node by key
 * whichever tree it lies in, keys_ remembers the keys already given out or claimed. A new node
 * takes a key from IssueKey and enters through Attach or PutRoot, which both run Index over its
 * whole subtree. Take and PutRoot lead nodes out again through Unindex, while Relink moves a node
 * within its tree and touches neither index. Tree number n uses slot n - 1 of the roots, and a
 * node whose tree is 0 is in none.
 */
#include "platform/server/CDocumentDefinition.h"

#include "platform/server/CDocumentManipulator.h"

#include <algorithm>
#include <vector>

#include "platform/server/CFormatFactory.h"
#include "platform/server/CFormatObject.h"
#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

// Walks a node and every node below it, the node first. A node without children (most of those
// a batch takes out) costs no list.
template <class Visit>
void ForSubtree(CDefinitionNode& top, Visit&& visit) {
    if (top.Children().Empty()) {
        visit(top);
        return;
    }
    std::vector<CDefinitionNode*> pending{&top};
    while (!pending.empty()) {
        CDefinitionNode* node = pending.back();
        pending.pop_back();
        visit(*node);
        // Children go on a stack, so the last is visited first: with children A and B, B and
        // everything below it come before A.
        for (const auto& child : node->Children().Items()) pending.push_back(child.get());
    }
}

constexpr int32_t kRootSections[] = {kSectionContainer, kSectionPageHeader, kSectionPageFooter};

}  // namespace

std::shared_ptr<CDocumentDefinition> CDocumentDefinition::Create(std::weak_ptr<CServer> server,
                                                                 std::string id) {
    auto definition = std::make_shared<CDocumentDefinition>(std::move(server), std::move(id));
    // The constructor leaves the roots null, and code such as CreateTree dereferences them
    // unchecked, so a definition has to be made through Create.
    for (int32_t tree = kTreeContent; tree <= kTreePageFooter; ++tree) definition->PlantRoot(tree);
    return definition;
}

CDocumentDefinition::CDocumentDefinition(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeDocument) {}

std::shared_ptr<IDefinitionNode> CDocumentDefinition::FindNode(int32_t treeType,
                                                               const std::string& key) {
    CheckAlive();
    ++walkCount_;
    return NodeIn(treeType, key);
}

std::shared_ptr<IDefinitionNode> CDocumentDefinition::GetTree(int32_t treeType) {
    CheckAlive();
    ++walkCount_;
    return Root(treeType);
}

std::shared_ptr<IDatasetCollection> CDocumentDefinition::Datasets() {
    CheckAlive();
    return datasets_;
}

std::shared_ptr<IFormatObject> CDocumentDefinition::DefaultFormat(int32_t kind) {
    if (const auto found = defaultFormats_.find(kind); found != defaultFormats_.end()) return found->second;
    // Made before it is listed: a format the server cannot make (no id left) leaves no empty entry.
    auto format = Server()->Formats()->NewFormat();
    defaultFormats_.emplace(kind, format);
    // The callback captures the kind and not the format, so it erases whatever is listed under
    // that kind when it runs.
    if (heldBy_) heldBy_->KeepUntold([this, kind] { defaultFormats_.erase(kind); });
    return format;
}

std::shared_ptr<IServerObject> CDocumentDefinition::ServerObject() {
    CheckAlive();
    return shared_from_this();
}

void CDocumentDefinition::Prepare(int32_t mode) {
    CheckAlive();
    preparedMode_ = mode;
}

std::shared_ptr<IDefinitionNode> CDocumentDefinition::CreateTree(int32_t treeType, int32_t sectionType) {
    CheckAlive();
    // Nothing a tree holds is dropped for a new root.
    if (Root(treeType)->ChildCount() > 0) {
        Fail(failures::InvalidArgument, "Tree " + std::to_string(treeType) + " already holds nodes");
    }
    // The childless old root leaves nodes_, but its key stays in keys_, so the new root gets a
    // different key.
    SetRoot(treeType, NewNode(kNodeSection, sectionType, IssueKey()));
    return Root(treeType);
}

std::shared_ptr<IDefinitionNode> CDocumentDefinition::AddSectionNode(const std::shared_ptr<ISectionNodeList>& parent,
                                                                     int32_t sectionType) {
    CheckAlive();
    auto own = OwnObject<CDefinitionNode>(parent, "parent node");
    // Checked before a key is issued, so that a refused node leaves the definition as it was.
    if (own->NodeType() != kNodeSection || own->Tree() == 0 || !Holds(*own)) {
        Fail(failures::InvalidArgument, "The parent is not a section node of this definition");
    }
    auto child = NewNode(kNodeSection, sectionType, IssueKey());
    Attach(*own, own->Children().Size(), child);
    return child;
}

std::string CDocumentDefinition::IssueKey() {
    // Counted aside, so that a refusal leaves the counter where it stood.
    uint64_t number = lastKey_;
    std::string key;
    // Skips keys already claimed. With lastKey_ at 4 and the text for 5 taken, the loop goes on to
    // 6 and lastKey_ becomes 6.
    do {
        if (number >= kLastIssuedNumber) RefuseIssue("key", "the document definition " + ID());
        key = IssuedText(++number);
    } while (!keys_.Insert(key));
    lastKey_ = number;
    return key;
}

void CDocumentDefinition::ClaimKey(std::string_view key) {
    if (key.empty()) Fail(failures::InvalidArgument, "The node key '' is empty or taken");
    if (!keys_.Insert(key)) {
        Fail(failures::InvalidArgument, "The node key '" + std::string(key) + "' is empty or taken");
    }
}

void CDocumentDefinition::ReserveKeys(std::size_t count) {
    keys_.Reserve(count);
}

std::shared_ptr<CDefinitionNode> CDocumentDefinition::NewNode(int32_t nodeType, int32_t subtype,
                                                              std::string key) const {
    return std::make_shared<CDefinitionNode>(std::move(key), nodeType, subtype);
}

const std::shared_ptr<CDefinitionNode>& CDocumentDefinition::Root(int32_t tree) const {
    CheckTree(tree);
    return roots_[static_cast<size_t>(tree - 1)];
}

void CDocumentDefinition::SetRoot(int32_t tree, std::shared_ptr<CDefinitionNode> root) {
    PutRoot(tree, std::move(root), true);
}

void CDocumentDefinition::SetClaimedRoot(int32_t tree, std::shared_ptr<CDefinitionNode> root) {
    PutRoot(tree, std::move(root), false);
}

void CDocumentDefinition::PutRoot(int32_t tree, std::shared_ptr<CDefinitionNode> root, bool claimContents) {
    CheckTree(tree);
    auto& slot = roots_[static_cast<size_t>(tree - 1)];
    // The old tree leaves the index first, so that the new one may carry the same node keys. The
    // root passed in must not be null.
    if (slot) Unindex(*slot, NodeKeyHash(slot->OwnKey()));
    try {
        Index(*root, tree, claimContents);
    } catch (...) {
        // Unindex has set the old nodes' tree to 0, which is what Index demands, so the old tree
        // can be entered again and stays in place.
        if (slot) Index(*slot, tree);
        throw;
    }
    // Releases the old root only now, when nodes_ no longer holds plain pointers into its tree.
    slot = std::move(root);
}

void CDocumentDefinition::PlantRoot(int32_t tree) {
    CheckTree(tree);
    SetRoot(tree, NewNode(kNodeSection, kRootSections[tree - 1], IssueKey()));
}

std::shared_ptr<CDefinitionNode> CDocumentDefinition::Node(const std::string& key) const {
    // An unknown key gives null here, whereas NodeAt fails, and the tree does not matter.
    const auto found = nodes_.Find(key);
    return found ? (*found)->shared_from_this() : nullptr;
}

bool CDocumentDefinition::Holds(const CDefinitionNode& node) const {
    return Holds(node, NodeKeyHash(node.OwnKey()));
}

bool CDocumentDefinition::Holds(const CDefinitionNode& node, std::size_t keyHash) const {
    const auto found = nodes_.Find(node.OwnKey(), keyHash);
    // Compares addresses as well as keys, because a node of another definition can have the same
    // key.
    return found && *found == &node;
}

std::shared_ptr<CDefinitionNode> CDocumentDefinition::NodeIn(int32_t tree, const std::string& key) const {
    return NodeAt(tree, key).shared_from_this();
}

CDefinitionNode& CDocumentDefinition::NodeAt(int32_t tree, const std::string& key) const {
    return NodeAt(tree, key, NodeKeyHash(key));
}

CDefinitionNode& CDocumentDefinition::NodeAt(int32_t tree, std::string_view key, std::size_t keyHash) const {
    CheckTree(tree);
    const auto found = nodes_.Find(key, keyHash);
    // Keys are looked up across the whole definition, so a node found in a different tree counts
    // as not found.
    if (!found || (*found)->Tree() != tree) {
        Fail(failures::ElementNotFound,
             "Tree " + std::to_string(tree) + " holds no node with the key '" + std::string(key) + "'");
    }
    return **found;
}

void CDocumentDefinition::Attach(CDefinitionNode& parent, std::size_t index,
                                 const std::shared_ptr<CDefinitionNode>& node) {
    if (parent.Tree() == 0 || !Holds(parent)) {
        Fail(failures::InvalidArgument, "The parent node is not in this definition");
    }
    // Indexed before it is linked: when a key clashes, Index throws and the parent's child list is
    // still unchanged.
    Index(*node, parent.Tree());
    parent.InsertChild(index, node);
}

std::size_t CDocumentDefinition::Detach(CDefinitionNode& node) {
    std::size_t index = 0;
    // The reference Take returns is dropped here, so a caller that needs the node afterwards must
    // hold its own. A root has no parent and is refused.
    Take(node, node.OwnParent().get(), index);
    return index;
}

std::shared_ptr<CDefinitionNode> CDocumentDefinition::Take(CDefinitionNode& node, CDefinitionNode* parent,
                                                           std::size_t& index) {
    // Hashed once, for both the lookup here and the erase in Unindex.
    const std::size_t keyHash = NodeKeyHash(node.OwnKey());
    if (!Holds(node, keyHash)) FailTake(node);
    return TakeFound(node, keyHash, parent, index);
}

std::shared_ptr<CDefinitionNode> CDocumentDefinition::TakeFound(CDefinitionNode& node, std::size_t keyHash,
                                                                CDefinitionNode* parent, std::size_t& index) {
    // Relies on the caller having found the node in this definition with this hash. The parent is
    // checked before Unindex, so a refusal changes nothing.
    if (!parent || !parent->HasChild(node)) FailTake(node);
    Unindex(node, keyHash);
    return parent->TakeChild(node, index);
}

void CDocumentDefinition::FailTake(const CDefinitionNode& node) {
    Fail(failures::InvalidArgument, "The node '" + node.NodeKey() + "' cannot be taken out");
}

std::size_t CDocumentDefinition::Relink(CDefinitionNode& node, CDefinitionNode& parent, std::size_t index) {
    const auto oldParent = node.OwnParent();
    const auto oldIndex = node.Index();
    // Contains is also true for the node itself, so a node can go neither under itself nor under
    // its own descendants, which would make a cycle.
    if (!oldParent || !oldIndex || !Holds(node) || parent.Tree() != node.Tree() ||
        !Holds(parent) || node.Contains(parent)) {
        Fail(failures::InvalidArgument, "The node '" + node.NodeKey() + "' cannot move there");
    }
    // Keeps the node alive between leaving one child list and entering the other.
    auto held = node.shared_from_this();
    oldParent->RemoveChild(*oldIndex);
    // The index counts after the removal: in A, B, C, moving A to 2 under the same parent gives B,
    // C, A.
    parent.InsertChild(index, held);
    return *oldIndex;
}

void CDocumentDefinition::SetDefaultFormat(int32_t kind, std::shared_ptr<CFormatObject> format) {
    defaultFormats_[kind] = std::move(format);
}

void CDocumentDefinition::CheckTree(int32_t tree) {
    // Guards the arrays indexed by tree - 1.
    if (tree < kTreeContent || tree > kTreePageFooter) {
        Fail(failures::InvalidArgument, "There is no tree " + std::to_string(tree));
    }
}

void CDocumentDefinition::Index(CDefinitionNode& top, int32_t tree, bool claimContents) {
    // A full pass of checks comes before the first write, so a clash deep in the subtree leaves
    // both indexes and all tree numbers as they were.
    ForSubtree(top, [&](CDefinitionNode& node) {
        if (node.Tree() != 0 || nodes_.Contains(node.OwnKey())) {
            Fail(failures::InvalidArgument, "The definition already has a node '" + node.NodeKey() + "'");
        }
    });
    ForSubtree(top, [&](CDefinitionNode& node) {
        // The result is ignored, since the key is often there already, from IssueKey or from an
        // earlier stay in the definition.
        keys_.Insert(node.OwnKey());
        nodes_.Insert(node.OwnKey(), &node);
        node.SetTree(tree);
        if (!claimContents) return;
        // Field and control keys share keys_ with the nodes, so that IssueKey does not hand them
        // out again. They get no entry in nodes_.
        if (const auto& fields = node.ExistingFields()) {
            for (const auto& field : fields->Fields().Items()) keys_.Insert(field->OwnKey());
        }
        if (const auto& controls = node.ExistingControls()) {
            for (const auto& control : controls->Items().Items()) keys_.Insert(control->Key());
        }
    });
}

void CDocumentDefinition::Unindex(CDefinitionNode& top, std::size_t topKeyHash) {
    ForSubtree(top, [&](CDefinitionNode& node) {
        // Only nodes_ forgets the key. It stays in keys_, so it is not issued to another node and
        // this one can come back with it.
        nodes_.Erase(node.OwnKey(), &node == &top ? topKeyHash : NodeKeyHash(node.OwnKey()));
        node.SetTree(0);
    });
}

}  // namespace rw::server
