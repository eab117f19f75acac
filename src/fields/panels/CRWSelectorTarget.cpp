/*
 * Describes what a selector acts on, given either as an object ID or as the key of a definition
 * node. Both public constructors lead to one Construct, which searches the definition only when
 * there is no target ID and climbs from the given node to one that can be a target. FinalizeLoad
 * can supply the missing object ID later, and SaveToXML writes only that ID.
 */
#include "fields/panels/CRWSelectorTarget.h"

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWSelectorTarget";
}  // namespace

void CRWSelectorTarget::ConstructFromTargetID(CRWDocument& document, const std::string& selectorID,
                                              const std::string& targetID, ErrorInfoPtr& errorInfo,
                                              RWStatus& status) {
    Construct(document, selectorID, targetID, {}, errorInfo, status);
}

void CRWSelectorTarget::ConstructFromNodeKey(CRWDocument& document, const std::string& selectorID,
                                             const std::string& nodeKey, ErrorInfoPtr& errorInfo,
                                             RWStatus& status) {
    Construct(document, selectorID, {}, nodeKey, errorInfo, status);
}

void CRWSelectorTarget::Construct(CRWDocument& document, const std::string& selectorID, const std::string& targetID,
                                  const std::string& nodeKey, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        referringObjectID_ = selectorID;
        targetObjectID_ = targetID;
        // An empty target ID is what selects the search. With an ID given, the definition is not
        // touched and nodeKey_ stays as it was.
        if (targetID.empty()) nodeKey_ = TargetNodeKey(document, nodeKey);
        return RWStatus::Done;
    });
}

// A target is a template node or a panel-stack section; the control group-by sections the
// selector wraps around it are passed over on the way up.
std::string CRWSelectorTarget::TargetNodeKey(CRWDocument& document, const std::string& nodeKey) {
    std::shared_ptr<IDefinitionNode> node;
    ErrorInfoPtr ignored;
    if (RWFindVKBNode(document, server::kTreeContent, nodeKey, node, ignored) == RWStatus::Failed) {
        throw RWError(errors::InvalidProcedureCall, "The definition could not be searched for '" + nodeKey + "'");
    }
    // Climbs until a node qualifies. From a group-by section inside another group-by section under
    // a template, it passes both sections and returns the template's key. Any other section or
    // node type stops the climb.
    for (; node; node = node->Parent()) {
        if (node->NodeType() == server::kNodeTemplate) return node->NodeKey();
        if (node->NodeType() != server::kNodeSection) break;
        const auto section = QueryInterface<ISectionNode>(node->Definition());
        // A node marked as a section must have a section definition; if not, this raises instead
        // of passing the node over.
        const int32_t type = RWRequire(section, "section definition")->SectionType();
        if (type == server::kSectionPanelStack) return node->NodeKey();
        if (type != server::kSectionControlGroupBy) break;
    }
    // The node is null if the search found nothing or the climb went past the root, and both give
    // an empty key without an error. After a break it is still set, and the error below names it.
    if (!node) return {};
    throw RWError(errors::InvalidProcedureCall, "The node '" + node->NodeKey() + "' cannot be a selector's target");
}

void CRWSelectorTarget::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "SaveToXML", errorInfo, [&] {
        RWStatus written = RWStatus::Failed;
        buffer.Append("<eST", errorInfo, written);
        // Neither the node key nor the selector's ID is written, so a target built from a node key
        // needs FinalizeLoad first for its ID to be saved.
        if (written == RWStatus::Done) buffer.AppendEscapedAttribute("aTID", targetObjectID_, errorInfo, written);
        if (written == RWStatus::Done) buffer.Append("/>", errorInfo, written);
        return written;
    });
}

void CRWSelectorTarget::FinalizeLoad(const std::string& targetObjectID) {
    // An ID already present wins, so a repeated call cannot redirect the target.
    if (targetObjectID_.empty()) targetObjectID_ = targetObjectID;
}

}  // namespace rw
