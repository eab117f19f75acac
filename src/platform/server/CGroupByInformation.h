#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/CDefinitionNode.h"
#include "reportwriting/server/IGroupByInformation.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

class CDocumentDefinition;

// The values the rows of a live document hold at each group-by level, by the level's node key.
using GroupByValues = std::unordered_map<std::string, std::vector<std::string>>;

// One group-by level of a live document, read from the definition as it is now: a level's
// elements are the values given for its node, a document of several layouts groups first by its
// layouts (their node keys are the elements). The current element is the one the definition
// names, else the first. Every inner level is the same below each element of a level.
class CGroupByInformation : public IGroupByInformation,
                            public IElementList,
                            public std::enable_shared_from_this<CGroupByInformation> {
public:
    // Held by a shared_ptr only: its elements hold on to it.
    CGroupByInformation(std::shared_ptr<const GroupByValues> values, std::shared_ptr<CDefinitionNode> node)
        : values_(std::move(values)), node_(std::move(node)) {}

    // The outermost level of the content tree; null when it groups nothing.
    static std::shared_ptr<CGroupByInformation> Top(const CDocumentDefinition& definition,
                                                    std::shared_ptr<const GroupByValues> values);

    std::string Key() const override { return node_->NodeKey(); }
    std::shared_ptr<IElement> CurrentElement() const override;
    int32_t Count() const override { return static_cast<int32_t>(ElementKeys().size()); }
    std::shared_ptr<IElement> Item(int32_t position) const override;

    // The level below the element of that key; null below the innermost level.
    std::shared_ptr<CGroupByInformation> Inner(const std::string& elementKey) const;

private:
    // The content root, whose elements are the layouts; any other node is a group-by level.
    bool GroupsLayouts() const { return node_->Subtype() != kSectionGroupBy; }
    std::vector<std::string> ElementKeys() const;
    std::shared_ptr<IElement> Element(const std::string& key) const;
    std::shared_ptr<CGroupByInformation> LevelBelow(const CDefinitionNode& node) const;

    std::shared_ptr<const GroupByValues> values_;
    std::shared_ptr<CDefinitionNode> node_;
};

}  // namespace rw::server
