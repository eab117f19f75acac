/*
 * Walks the nested group-by levels of a document, going from level to element and on to the next
 * level: Top finds the outermost one, and Inner finds the one below an element's key. Element keys
 * are not cached but gathered anew on each call, so Count, Item and CurrentElement follow changes
 * to the definition between calls.
 */
#include "platform/server/CGroupByInformation.h"

#include <algorithm>

#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CElement.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

bool IsSection(const CDefinitionNode& node, int32_t sectionType) {
    return node.NodeType() == kNodeSection && node.Subtype() == sectionType;
}

// Looks at direct children only, and the first match in their order wins; deeper sections are
// reached level by level.
std::shared_ptr<CDefinitionNode> FirstChildSection(const CDefinitionNode& node, int32_t sectionType) {
    for (const auto& child : node.Children().Items())
        if (IsSection(*child, sectionType)) return child;
    return nullptr;
}

}  // namespace

std::shared_ptr<CGroupByInformation> CGroupByInformation::Top(const CDocumentDefinition& definition,
                                                              std::shared_ptr<const GroupByValues> values) {
    const auto& root = definition.Root(kTreeContent);
    // Layouts come first: if the root has even one container section, the root itself becomes the
    // level, and a group-by section directly below it is not used.
    if (FirstChildSection(*root, kSectionContainer)) return std::make_shared<CGroupByInformation>(values, root);
    const auto level = FirstChildSection(*root, kSectionGroupBy);
    return level ? std::make_shared<CGroupByInformation>(std::move(values), level) : nullptr;
}

std::vector<std::string> CGroupByInformation::ElementKeys() const {
    if (GroupsLayouts()) {
        std::vector<std::string> layouts;
        for (const auto& child : node_->Children().Items())
            if (IsSection(*child, kSectionContainer)) layouts.push_back(child->NodeKey());
        return layouts;
    }
    // A level with no entry in the values has no elements, so its Count is 0 and its
    // CurrentElement null.
    const auto found = values_->find(node_->NodeKey());
    return found == values_->end() ? std::vector<std::string>{} : found->second;
}

std::shared_ptr<IElement> CGroupByInformation::Element(const std::string& key) const {
    return std::make_shared<CElement>(shared_from_this(), key);
}

std::shared_ptr<IElement> CGroupByInformation::CurrentElement() const {
    const auto keys = ElementKeys();
    if (keys.empty()) return nullptr;
    // The name in the definition counts only while it is among the keys: with keys A and B, a
    // stored B gives B, but a stored C gives A.
    const bool named = std::find(keys.begin(), keys.end(), node_->CurrentElement()) != keys.end();
    return Element(named ? node_->CurrentElement() : keys.front());
}

std::shared_ptr<IElement> CGroupByInformation::Item(int32_t position) const {
    // One list serves both the range check and the access, so the checked position fits the keys
    // it is used on.
    const auto keys = ElementKeys();
    return Element(keys[CheckPosition(position, keys.size(), "The group-by level's elements")]);
}

std::shared_ptr<CGroupByInformation> CGroupByInformation::LevelBelow(const CDefinitionNode& node) const {
    const auto level = FirstChildSection(node, kSectionGroupBy);
    return level ? std::make_shared<CGroupByInformation>(values_, level) : nullptr;
}

std::shared_ptr<CGroupByInformation> CGroupByInformation::Inner(const std::string& elementKey) const {
    // On a group-by level the key is not looked at, since the same level lies below each element.
    // Only layouts have levels of their own, so only there does the key choose the child to
    // search.
    if (!GroupsLayouts()) return LevelBelow(*node_);
    for (const auto& child : node_->Children().Items())
        if (IsSection(*child, kSectionContainer) && child->NodeKey() == elementKey) return LevelBelow(*child);
    return nullptr;
}

}  // namespace rw::server
