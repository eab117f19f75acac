#pragma once

#include <cstdint>
#include <string>

#include "fields/gridgraph/IRWReference.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWStringConcatenator;

// One target of a selector: a reference of property 135 from the selector to a grid/graph or a
// panel stack, in the cluster "<selector ID>,135" of the document's reference registry.
class CRWSelectorTarget : public IRWReference {
public:
    static constexpr int32_t kProperty = 135;

    // A target known by its field's ID. Status 3 with `errorInfo` on failure.
    void ConstructFromTargetID(CRWDocument& document, const std::string& selectorID, const std::string& targetID,
                               ErrorInfoPtr& errorInfo, RWStatus& status);
    // A target read from the definition: the node of `nodeKey`, or the section it is grouped in,
    // up to the template or panel-stack node whose key the load later resolves to a field ID.
    // Status 3 when the node cannot be searched for or the walk meets a node of another kind; a
    // key no tree holds leaves the target without a key.
    void ConstructFromNodeKey(CRWDocument& document, const std::string& selectorID, const std::string& nodeKey,
                              ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends its "eST" element, the target ID escaped. Status 3 with `errorInfo` on failure.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);

    std::string ClusterID() const override { return referringObjectID_ + "," + std::to_string(kProperty); }
    std::string COMTargetNodeKey() const override { return nodeKey_; }
    void FinalizeLoad(const std::string& targetObjectID) override;
    int32_t ReferenceProperty() const override { return kProperty; }
    // A removed target leaves nothing behind.
    void ReferenceRemoved(CRWDocument&) override {}
    std::string ReferringObjectID() const override { return referringObjectID_; }
    std::string TargetObjectID() const override { return targetObjectID_; }

private:
    void Construct(CRWDocument& document, const std::string& selectorID, const std::string& targetID,
                   const std::string& nodeKey, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The key of the node the walk up from `nodeKey` ends at; "" when it runs out of nodes.
    static std::string TargetNodeKey(CRWDocument& document, const std::string& nodeKey);

    std::string nodeKey_;
    std::string referringObjectID_;
    std::string targetObjectID_;
};

}  // namespace rw
