#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/CDocumentDefinition.h"
#include "reportwriting/server/IDocumentManipulator.h"

namespace rw::server {

// Holds the changes it is told as steps and applies them to the definition on Commit. Each step
// answers how to take itself back, so a commit that fails part-way leaves the definition as it
// was. Keys of new nodes and fields are issued when the change is told, so later changes of the
// same batch can name them.
class CDocumentManipulator : public IDocumentManipulator4 {
public:
    explicit CDocumentManipulator(std::shared_ptr<CDocumentDefinition> definition);

    void Commit() override;
    void Cancel() override;
    std::string AddNode(int32_t treeType, int32_t nodeType, int32_t subtype,
                        const std::string& parentKey, int32_t position, int32_t reserved,
                        const UnknownPtr& content) override;
    void RemoveNode(int32_t treeType, const std::string& key) override;
    void MoveNode(int32_t treeType, const std::string& key, const std::string& parentKey,
                  int32_t position) override;
    void EditField(int32_t treeType, const std::string& fieldGroupKey, const std::string& fieldKey,
                   int32_t controlType, const Variant& value, const std::string& name) override;
    void FormatField(int32_t treeType, const std::string& fieldGroupKey, const std::string& fieldKey,
                     const std::shared_ptr<IServerObject>& format) override;
    void FormatNode(int32_t treeType, const std::string& key,
                    const std::shared_ptr<IServerObject>& format) override;
    void RemoveField(int32_t treeType, const std::string& fieldGroupKey,
                     const std::string& fieldKey) override;
    std::string AddField(int32_t treeType, const std::string& fieldGroupKey, int32_t controlType,
                         const Variant& value, int32_t reserved1, int32_t reserved2,
                         int32_t reserved3) override;

    // The number of changes held and not yet committed.
    std::size_t PendingCount() const { return steps_.size(); }

private:
    using Undo = std::function<void()>;
    using Step = std::function<Undo()>;
    struct PendingNode {
        int32_t tree;
        int32_t nodeType;
    };

    // Call-time checks: the key names a node of the tree (or one a held change adds).
    void RequireNode(int32_t tree, const std::string& key, int32_t nodeType = 0) const;
    void RequireField(int32_t tree, const std::string& fieldGroupKey, const std::string& fieldKey) const;
    // Commit-time lookups.
    std::shared_ptr<CDefinitionNode> LiveNode(int32_t tree, const std::string& key) const;
    std::shared_ptr<CFieldNode> LiveField(int32_t tree, const std::string& fieldGroupKey,
                                          const std::string& fieldKey) const;
    // Attaches `node` under `parent` at a position as AddNode counts it.
    void Place(CDefinitionNode& parent, int32_t position, const std::shared_ptr<CDefinitionNode>& node);

    std::shared_ptr<CDocumentDefinition> definition_;
    std::vector<Step> steps_;
    std::unordered_map<std::string, PendingNode> pendingNodes_;
    std::unordered_map<std::string, std::string> pendingFields_;  // field key -> field-group key
};

}  // namespace rw::server
