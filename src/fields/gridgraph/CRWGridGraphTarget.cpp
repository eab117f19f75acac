/*
 * Builds one reference from a unit of a grid/graph to the field it acts on. Both named entry
 * points lead into Construct, which either keeps the ID it is given or turns a node key into the
 * key of the field's own node. A target built from a node key has no ID until FinalizeLoad
 * supplies it.
 */
#include "fields/gridgraph/CRWGridGraphTarget.h"

#include <memory>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWGridGraphTarget";

// The key of the field's own node, climbing from a node under it: a template node, or a panel
// stack's section, is the field's; a control's group-by section is passed over to its parent.
// "" when the climb runs out of parents.
std::string FieldNodeKey(std::shared_ptr<IDefinitionNode> node) {
    while (node) {
        const int32_t type = node->NodeType();
        if (type == server::kNodeTemplate) return node->NodeKey();
        // Only section nodes are asked for a section type; other nodes carry 0 into the two tests
        // below.
        const int32_t section =
            type == server::kNodeSection ? RWRequire(QueryInterface<ISectionNode>(node), "section node")->SectionType() : 0;
        if (section == server::kSectionPanelStack) return node->NodeKey();
        // A group-by section is the only node the climb may pass. Anything else on the way raises,
        // so a wrong key does not end at some field further up.
        if (section != server::kSectionControlGroupBy) {
            throw RWError(errors::InvalidProcedureCall,
                          "The node " + node->NodeKey() + " belongs to no field a grid/graph can act on");
        }
        node = node->Parent();
    }
    return {};
}

}  // namespace

void CRWGridGraphTarget::Construct(CRWDocument& document, const std::string& referringID, const std::string& unit,
                                   const std::string& targetID, const std::string& targetNodeKey,
                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        referringID_ = referringID;
        unit_ = unit.empty() ? kMetrics : unit;
        // Cleared before the lookup, so that a failure on a repeated call leaves no key of an
        // earlier target behind.
        targetNodeKey_.clear();
        targetID_ = targetID;
        // An ID takes precedence: no node is looked up and the node key stays empty.
        if (!targetID.empty()) return RWStatus::Done;
        std::shared_ptr<IDefinitionNode> node;
        // Only a failed lookup raises. One that succeeds without a node passes null on, and the
        // climb then returns "".
        if (RWFindVKBNode(document, server::kTreeContent, targetNodeKey, node, errorInfo) == RWStatus::Failed) {
            throw RWError(errors::InvalidProcedureCall, "The node " + targetNodeKey + " cannot be looked up");
        }
        targetNodeKey_ = FieldNodeKey(node);
        return RWStatus::Done;
    });
}

void CRWGridGraphTarget::ConstructByTargetID(CRWDocument& document, const std::string& referringID,
                                             const std::string& unit, const std::string& targetID,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    Construct(document, referringID, unit, targetID, std::string(), errorInfo, status);
}

void CRWGridGraphTarget::ConstructByNodeKey(CRWDocument& document, const std::string& referringID,
                                            const std::string& unit, const std::string& targetNodeKey,
                                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    Construct(document, referringID, unit, std::string(), targetNodeKey, errorInfo, status);
}

void CRWGridGraphTarget::FinalizeLoad(const std::string& targetObjectID) {
    // An ID already known is kept, whether it came from Construct or from an earlier call.
    if (targetID_.empty()) targetID_ = targetObjectID;
}

}  // namespace rw
