#include "platform/server/CDocumentManipulator.h"

#include <algorithm>

#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

void CheckNodeType(int32_t nodeType) {
    if (nodeType != kNodeSection && nodeType != kNodeTemplate && nodeType != kNodeFieldGroup &&
        nodeType != kNodeControl) {
        Fail(failures::InvalidArgument, "There is no node type " + std::to_string(nodeType));
    }
}

void CheckControlType(int32_t controlType) {
    if (controlType != kControlShape && controlType != kControlImage &&
        controlType != kControlText && controlType != kControlLine) {
        Fail(failures::InvalidArgument, "There is no control type " + std::to_string(controlType));
    }
}

}  // namespace

CDocumentManipulator::CDocumentManipulator(std::shared_ptr<CDocumentDefinition> definition)
    : definition_(std::move(definition)) {}

void CDocumentManipulator::Commit() {
    std::vector<Undo> applied;
    applied.reserve(steps_.size());
    try {
        for (auto& step : steps_) applied.push_back(step());
    } catch (...) {
        std::for_each(applied.rbegin(), applied.rend(), [](Undo& undo) { undo(); });
        throw;
    }
    Cancel();
}

void CDocumentManipulator::Cancel() {
    steps_.clear();
    pendingNodes_.clear();
    pendingFields_.clear();
}

std::string CDocumentManipulator::AddNode(int32_t treeType, int32_t nodeType, int32_t subtype,
                                          const std::string& parentKey, int32_t position, int32_t,
                                          const UnknownPtr& content) {
    CheckNodeType(nodeType);
    RequireNode(treeType, parentKey);
    const std::string key = definition_->IssueKey();
    pendingNodes_[key] = {treeType, nodeType};
    steps_.push_back([=, this]() -> Undo {
        auto parent = LiveNode(treeType, parentKey);
        auto node = definition_->NewNode(nodeType, subtype, key);
        node->SetContent(content);
        Place(*parent, position, node);
        return [=, this] { definition_->Detach(*node); };
    });
    return key;
}

void CDocumentManipulator::RemoveNode(int32_t treeType, const std::string& key) {
    RequireNode(treeType, key);
    steps_.push_back([=, this]() -> Undo {
        auto node = LiveNode(treeType, key);
        auto parent = node->OwnParent();
        const std::size_t index = definition_->Detach(*node);
        return [=, this] { definition_->Attach(*parent, index, node); };
    });
}

void CDocumentManipulator::MoveNode(int32_t treeType, const std::string& key,
                                    const std::string& parentKey, int32_t position) {
    RequireNode(treeType, key);
    RequireNode(treeType, parentKey);
    steps_.push_back([=, this]() -> Undo {
        auto node = LiveNode(treeType, key);
        auto parent = LiveNode(treeType, parentKey);
        if (node->Contains(*parent)) {
            Fail(failures::InvalidArgument, "A node cannot move below itself");
        }
        auto oldParent = node->OwnParent();
        const std::size_t oldIndex = definition_->Detach(*node);
        Place(*parent, position, node);
        return [=, this] {
            definition_->Detach(*node);
            definition_->Attach(*oldParent, oldIndex, node);
        };
    });
}

void CDocumentManipulator::EditField(int32_t treeType, const std::string& fieldGroupKey,
                                     const std::string& fieldKey, int32_t controlType,
                                     const Variant& value, const std::string& name) {
    CheckControlType(controlType);
    RequireField(treeType, fieldGroupKey, fieldKey);
    steps_.push_back([=, this]() -> Undo {
        auto field = LiveField(treeType, fieldGroupKey, fieldKey);
        const int32_t oldType = field->ControlType();
        const Variant oldValue = field->Value();
        const std::string oldName = field->Name();
        field->SetControlType(controlType);
        field->SetValue(value);
        field->SetName(name);
        return [=] {
            field->SetControlType(oldType);
            field->SetValue(oldValue);
            field->SetName(oldName);
        };
    });
}

void CDocumentManipulator::FormatField(int32_t treeType, const std::string& fieldGroupKey,
                                       const std::string& fieldKey,
                                       const std::shared_ptr<IServerObject>& format) {
    RequireField(treeType, fieldGroupKey, fieldKey);
    auto own = OwnObject<CFormatObject>(format, "format object");
    steps_.push_back([=, this]() -> Undo {
        auto field = LiveField(treeType, fieldGroupKey, fieldKey);
        auto old = field->OwnFormat();
        field->SetOwnFormat(own);
        return [=] { field->SetOwnFormat(old); };
    });
}

void CDocumentManipulator::FormatNode(int32_t treeType, const std::string& key,
                                      const std::shared_ptr<IServerObject>& format) {
    RequireNode(treeType, key);
    auto own = OwnObject<CFormatObject>(format, "format object");
    steps_.push_back([=, this]() -> Undo {
        auto node = LiveNode(treeType, key);
        const auto found = node->Formats().find(1);
        auto old = found == node->Formats().end() ? nullptr : found->second;
        node->SetOwnFormat(1, own);
        return [=] { node->SetOwnFormat(1, old); };
    });
}

void CDocumentManipulator::RemoveField(int32_t treeType, const std::string& fieldGroupKey,
                                       const std::string& fieldKey) {
    RequireField(treeType, fieldGroupKey, fieldKey);
    steps_.push_back([=, this]() -> Undo {
        auto field = LiveField(treeType, fieldGroupKey, fieldKey);
        auto fields = LiveNode(treeType, fieldGroupKey)->FieldList();
        const std::size_t index = fields->Remove(fieldKey).value_or(0);
        return [=] { fields->Insert(index, field); };
    });
}

std::string CDocumentManipulator::AddField(int32_t treeType, const std::string& fieldGroupKey,
                                           int32_t controlType, const Variant& value, int32_t,
                                           int32_t, int32_t) {
    CheckControlType(controlType);
    RequireNode(treeType, fieldGroupKey, kNodeFieldGroup);
    const std::string key = definition_->IssueKey();
    pendingFields_[key] = fieldGroupKey;
    steps_.push_back([=, this]() -> Undo {
        auto fields = LiveNode(treeType, fieldGroupKey)->FieldList();
        auto field = std::make_shared<CFieldNode>(key, controlType);
        field->SetValue(value);
        fields->Insert(fields->Fields().Size(), field);
        return [=] { fields->Remove(key); };
    });
    return key;
}

void CDocumentManipulator::RequireNode(int32_t tree, const std::string& key, int32_t nodeType) const {
    const auto pending = pendingNodes_.find(key);
    int32_t foundType = 0;
    if (pending != pendingNodes_.end() && pending->second.tree == tree) {
        foundType = pending->second.nodeType;
    } else {
        foundType = definition_->NodeIn(tree, key)->NodeType();
    }
    if (nodeType != 0 && foundType != nodeType) {
        Fail(failures::InvalidArgument, "The node '" + key + "' is not of type " + std::to_string(nodeType));
    }
}

void CDocumentManipulator::RequireField(int32_t tree, const std::string& fieldGroupKey,
                                        const std::string& fieldKey) const {
    RequireNode(tree, fieldGroupKey, kNodeFieldGroup);
    const auto pending = pendingFields_.find(fieldKey);
    if (pending != pendingFields_.end() && pending->second == fieldGroupKey) return;
    const auto group = definition_->Node(fieldGroupKey);
    if (!group || !group->FieldList()->Find(fieldKey)) {
        Fail(failures::ElementNotFound, "The field group holds no field '" + fieldKey + "'");
    }
}

std::shared_ptr<CDefinitionNode> CDocumentManipulator::LiveNode(int32_t tree,
                                                                const std::string& key) const {
    return definition_->NodeIn(tree, key);
}

std::shared_ptr<CFieldNode> CDocumentManipulator::LiveField(int32_t tree,
                                                            const std::string& fieldGroupKey,
                                                            const std::string& fieldKey) const {
    auto field = LiveNode(tree, fieldGroupKey)->FieldList()->Find(fieldKey);
    if (!field) Fail(failures::ElementNotFound, "The field group holds no field '" + fieldKey + "'");
    return field;
}

void CDocumentManipulator::Place(CDefinitionNode& parent, int32_t position,
                                 const std::shared_ptr<CDefinitionNode>& node) {
    const std::size_t count = parent.Children().Size();
    const std::size_t index = position >= 1 ? std::min<std::size_t>(position - 1, count) : count;
    definition_->Attach(parent, index, node);
}

}  // namespace rw::server
