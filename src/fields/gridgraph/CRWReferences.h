#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TerminateMode.h"
#include "fields/gridgraph/IRWReferences.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWReferenceCluster;

// The document's registry of cross-field references, in clusters named by their ClusterID.
class CRWReferences : public IRWReferences {
public:
    // Keeps the document and starts with no cluster. Status 3 with `errorInfo` on failure.
    void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    void Add(const std::shared_ptr<IRWReference>& reference) override;
    std::shared_ptr<IRWReferenceCluster> GetCluster(const std::string& key) override;
    // Gives the references read with a server node key the ID of the object the layouts loaded
    // for that key. A reference whose target was not loaded keeps only its key.
    void FinalizeLoad(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases every cluster and the document. Never raises.
    void Terminate(TerminateMode mode);

    // The TargetObjectIDs of the cluster "<referringID>,<propertyID>", comma-separated; "" when
    // there is no such cluster.
    std::string GetTargetIDs(const std::string& referringID, int32_t propertyID);
    // Puts the reference before the 1-based `position` of the cluster its ClusterID names (made
    // when missing); a position outside the cluster appends. A target already keyed in the
    // cluster raises 457 and inserts nothing; a null reference raises 91.
    void Insert(const std::shared_ptr<IRWReference>& reference, int32_t position);
    // Drops every reference the object makes, then tells each it was dropped.
    void RemoveByReferringObject(const std::string& objectID);
    // Drops every reference whose target is the object, then tells each it was dropped.
    void RemoveByTargetObject(const std::string& objectID);
    // The "eRs" element of the references whose TargetObjectID is `objectID`, clusters in the
    // order they were made; "" when nothing refers to the object.
    std::string SaveToXML(const std::string& objectID);

private:
    // The cluster of `key`, made (and put last in order) when missing.
    CRWReferenceCluster& ClusterOf(const std::string& key);
    // Drops the references `drop` picks from every cluster and tells each.
    template <class Drop>
    void RemoveWhere(Drop&& drop);

    CRWDocument* document_ = nullptr;  // the document owns its references
    std::unordered_map<std::string, std::shared_ptr<CRWReferenceCluster>> clusters_;  // by folded key
    std::vector<std::shared_ptr<CRWReferenceCluster>> order_;  // clusters in the order made
};

}  // namespace rw
