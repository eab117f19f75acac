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
    using ClusterIndex = std::unordered_map<std::string, std::vector<CRWReferenceCluster*>>;

    // The cluster of `key`, made (and put last in order) when missing.
    CRWReferenceCluster& ClusterOf(const std::string& key);
    // Drops the references `drop` picks from the `candidates` (in the order the clusters were
    // made), unindexes them and tells each.
    template <class Drop>
    void RemoveWhere(std::vector<CRWReferenceCluster*> candidates, Drop&& drop);
    // The index entries of one reference just put into `cluster`, or just dropped from it.
    void Index(CRWReferenceCluster& cluster, const IRWReference& reference);
    void Unindex(CRWReferenceCluster& cluster, const IRWReference& reference);
    // Clusters whose references all know their targets by now are indexed by target afresh.
    void IndexResolvedTargets();

    CRWDocument* document_ = nullptr;  // the document owns its references
    std::unordered_map<std::string, std::shared_ptr<CRWReferenceCluster>> clusters_;  // by folded key
    std::vector<std::shared_ptr<CRWReferenceCluster>> order_;  // clusters in the order made
    // The clusters holding a reference that the object makes / that targets the object, one entry
    // per reference, so that dropping one object's references visits only those clusters. A
    // reference made without its target's ID (resolved later, outside the registry) puts its
    // cluster among the unresolved ones, which every removal by target visits.
    ClusterIndex byReferring_;
    ClusterIndex byTarget_;
    std::vector<CRWReferenceCluster*> unresolved_;
};

}  // namespace rw
