// The selector targets' half that writes them into the selector's control on the server.

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/IRWField.h"
#include "fields/panels/IRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWSelectorTargets";
constexpr int32_t kGroupByUnit = 0;        // action types: group the targets by the source unit,
constexpr int32_t kSwitchPanelStacks = 2;  // switch the one panel-stack target

// A manipulation failed and filled the error information itself.
struct CalleeFailed {};

void Check(RWStatus status) {
    if (status == RWStatus::Failed) throw CalleeFailed{};
}

std::string NodeKeyOf(const UnknownPtr& node) {
    return RWRequire(QueryInterface<IDefinitionTreeNode>(node), "definition node")->NodeKey();
}

// The content tree's node of the key; a key the definition does not hold is a failure.
std::shared_ptr<IDefinitionNode> RequireNode(CRWDocument& document, const std::string& key) {
    std::shared_ptr<IDefinitionNode> node;
    ErrorInfoPtr ignored;
    if (RWFindVKBNode(document, server::kTreeContent, key, node, ignored) == RWStatus::Failed || !node) {
        throw RWError(errors::ElementNotFound, "The definition holds no node '" + key + "'");
    }
    return node;
}

// The current element names its unit by the unit's ID, from its fourth character on.
bool IsElementOf(const std::string& element, const std::string& unitID) {
    return element.size() > 3 && element.substr(3, 32) == unitID;
}

}  // namespace

// The group-by section of the selector around the target's node, made when there is none yet.
std::string CRWSelectorTargets::GroupByNodeKey(IRWField& field, int32_t actionType, ErrorInfoPtr& errorInfo) {
    const bool byUnit = actionType == kGroupByUnit;
    const int32_t mode = byUnit ? 1 : 2;
    const auto unit = byUnit ? Selector().SourceUnit() : nullptr;
    const std::string fieldKey = field.COMKey();
    auto& manipulator = *RWRequire(Document().DocumentManipulator(false), "document manipulator");
    std::shared_ptr<IControlContainerNode> existing;
    std::string key;
    if (RWDoesControlGroupByNodeExist(Document(), fieldKey, mode, unit, existing)) {
        key = NodeKeyOf(existing);
    } else {
        UnknownPtr made;
        RWStatus added = RWStatus::Failed;
        manipulator.ManipAddControlGroupBySection(fieldKey, mode, unit, made, errorInfo, added);
        Check(added);
        key = NodeKeyOf(made);
    }
    const std::string current = Selector().SelectorCurrentElement();
    if (byUnit && IsElementOf(current, Selector().SelectorSourceID())) {
        RWStatus set = RWStatus::Failed;
        manipulator.ManipSetCurrentGroupByElement(key, current, errorInfo, set);
        Check(set);
    }
    return key;
}

std::vector<std::string> CRWSelectorTargets::TargetNodeKeys(int32_t actionType, ErrorInfoPtr& errorInfo) {
    std::vector<std::string> keys;
    for (const auto& target : References()) {
        const auto field = FieldOf(*target);
        if (!field) continue;
        keys.push_back(actionType == kSwitchPanelStacks ? RequireNode(Document(), field->COMKey())->NodeKey()
                                                        : GroupByNodeKey(*field, actionType, errorInfo));
    }
    return keys;
}

void CRWSelectorTargets::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        try {
            Selector();
            const int32_t actionType = Selector().SelectorActionType();
            const auto keys = TargetNodeKeys(actionType, errorInfo);
            const std::string controlNodeKey = Selector().COMControlNodeKey();
            const auto controls =
                RWRequire(QueryInterface<IControlNodeControls>(RequireNode(Document(), controlNodeKey)), "control node");
            const std::string current = Selector().SelectorCurrentElement();
            const auto first = controls->ControlCount() >= 1
                                   ? QueryInterface<ISelectorControl>(controls->ControlItem(1))
                                   : nullptr;
            // The control the server shows stays while it still shows the selector's element.
            const bool keep = first && actionType == kGroupByUnit && !current.empty() &&
                              first->CurrentElementCount() >= 1 && first->CurrentElementKey(1) == current;
            if (keep) {
                first->ClearTargets();
                for (const auto& key : keys)
                    if (!key.empty()) first->AddTarget(key);
                Selector().SetCOMKey(RWRequire(QueryInterface<ISelectorDefinition>(first), "control")->Key());
                return RWStatus::Done;
            }
            controls->ClearControls();
            std::string controlKey;
            RWStatus added = RWStatus::Failed;
            RWRequire(Document().DocumentManipulator(false), "document manipulator")
                ->ManipAddControl(controlNodeKey, actionType + 1, Selector().SelectorMultiselect(),
                                  actionType == kGroupByUnit ? Selector().SourceUnit() : nullptr, keys, "",
                                  controlKey, errorInfo, added);
            Check(added);
            KeepControlKey(controlKey);
            return RWStatus::Done;
        } catch (const CalleeFailed&) {
            return RWStatus::Failed;
        }
    });
}

// The selector is found again by its ID, as a strip's field group is: the take-back that runs this
// may have removed it.
void CRWSelectorTargets::KeepControlKey(const std::string& key) {
    const std::string had = Selector().COMKey();
    Selector().SetCOMKey(key);
    const auto manipulator = Document().DocumentManipulator(true);
    if (!manipulator || had == key) return;
    manipulator->ForgetOnTakeBack([&document = Document(), id = selectorID_, key, had] {
        const auto& storage = document.Storage();
        const bool there = storage && storage->IsRegistered(id);
        const auto selector = there ? QueryInterface<IRWField>(storage->GetObject(id)) : nullptr;
        if (selector && selector->COMKey() == key) selector->SetCOMKey(had);
    });
}

}  // namespace rw
