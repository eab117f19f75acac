#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/TerminateMode.h"
#include "fields/gridgraph/IRWReferences.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWReferenceCluster;
struct CRWReferenceSlot;

// The document's registry of cross-field references, in clusters named by their ClusterID. The
// members other than Construct, FinalizeLoad and Terminate trap nothing: a failure (a duplicate
// target, a null reference, memory running out) reaches the caller. Add and Insert either take the
// reference in whole or change nothing.
class CRWReferences : public IRWReferences {
public:
    CRWReferences();
    ~CRWReferences() override;
    CRWReferences(const CRWReferences&) = delete;
    CRWReferences& operator=(const CRWReferences&) = delete;

    // Keeps the document and starts with no cluster. Status 3 with `errorInfo` on failure.
    void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    void Add(const std::shared_ptr<IRWReference>& reference) override;
    std::shared_ptr<IRWReferenceCluster> GetCluster(const std::string& key) override;
    // Gives the references read with a server node key the ID of the grid/graph or panel stack
    // the layouts loaded for that key (the first such field of the walk); a second reference to
    // one target in a cluster is dropped, the one nearer the end staying. A reference whose
    // target was not loaded keeps only its key. Status 3 with `errorInfo` when the fields cannot
    // be walked; nothing is resolved then.
    void FinalizeLoad(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases every cluster and the document. Never raises.
    void Terminate(TerminateMode mode);

    // The TargetObjectIDs of the cluster "<referringID>,<propertyID>", comma-separated, an
    // unresolved reference leaving an empty entry; "" when there is no such cluster.
    std::string GetTargetIDs(const std::string& referringID, int32_t propertyID);
    // Puts the reference before the 1-based `position` of the cluster its ClusterID names (made
    // when missing), keyed by its target; a position outside the cluster appends it unkeyed. A
    // target already keyed in the cluster raises 457 and inserts nothing; a null reference 91.
    void Insert(const std::shared_ptr<IRWReference>& reference, int32_t position);
    // How many references of that property point at the target, in every cluster.
    int32_t CountReferencesToTarget(int32_t propertyID, const std::string& targetID);
    // Drops every reference the object makes, clusters in the order they were made, each from
    // its last to its first, and tells each right after it went. The clusters stay.
    void RemoveByReferringObject(const std::string& objectID);
    // The same for every reference whose target is the object.
    void RemoveByTargetObject(const std::string& objectID);
    // Whether the cluster holds a reference keyed by the target (compared without regard to
    // case); false without such a cluster.
    bool IsKeyed(const std::string& clusterKey, const std::string& targetID);
    // Drops the reference the cluster keys by the target, without telling it; false, with nothing
    // changed, when there is no such cluster or reference.
    bool RemoveKeyed(const std::string& clusterKey, const std::string& targetID);
    // Drops the reference at the 1-based position of the cluster, without telling it; raises 9
    // outside 1..Count and for an unknown cluster, with nothing changed.
    void RemoveAt(const std::string& clusterKey, int32_t position);
    // Drops the cluster's references from the last to the first, telling each, then the cluster.
    // An unknown key does nothing.
    void RemoveCluster(const std::string& key);
    // The "eRs" element of the references whose TargetObjectID is `objectID`, clusters in the
    // order they were made; "" when nothing refers to the object.
    std::string SaveToXML(const std::string& objectID);

private:
    // A list of slots, each knowing its own place in it (so it leaves in O(1)).
    using SlotList = std::vector<CRWReferenceSlot*>;
    // The references to one target, and how many of each property.
    struct TargetEntry {
        SlotList slots;
        std::vector<std::pair<int32_t, int32_t>> counts;
    };

    // Add (no position: appended, keyed) and Insert (keyed before a position within the cluster,
    // else appended unkeyed): everything that can fail comes before the first change.
    void Enter(const std::shared_ptr<IRWReference>& reference, std::optional<int32_t> position);
    // The cluster of `key` (`folded` is its folded form), made and put last in order when missing;
    // `made` says it was.
    CRWReferenceCluster& ClusterOf(const std::string& key, const std::string& folded, bool& made);
    // Takes back a cluster ClusterOf made last, still empty.
    void UnmakeCluster(const std::string& folded);
    // Room for one more slot under `target` (among the unresolved when it is empty). The lists of
    // the indexes are never empty: after a failure DropEmptyEntries takes back what the room made.
    void RoomUnderTarget(const std::string& target);
    void DropEmptyEntries(const std::string& referring, const std::string& target);
    // Puts the slot under `slot.target` in the room made for it; allocates nothing.
    void PlaceUnderTarget(CRWReferenceSlot& slot);
    // An unresolved slot goes under the target its reference names now.
    void Reindex(CRWReferenceSlot& slot);
    // The slots of references that learnt their targets since they came in go under those.
    void IndexLateTargets();
    void Unindex(CRWReferenceSlot& slot);
    // Takes the slot out of its cluster and the indexes.
    void Drop(CRWReferenceSlot& slot);
    // Drops the slots, clusters in the order made and each from its last to its first, telling
    // each right after it went.
    void RemoveSlots(const SlotList* slots);
    void Clear();

    CRWDocument* document_ = nullptr;  // the document owns its references
    std::unordered_map<std::string, std::shared_ptr<CRWReferenceCluster>> clusters_;  // by folded key
    std::vector<std::shared_ptr<CRWReferenceCluster>> order_;  // clusters in the order made
    std::size_t madeClusters_ = 0;  // numbers the clusters in that order, a removed one's never reused
    std::unordered_map<std::string, SlotList> byReferring_;
    std::unordered_map<std::string, TargetEntry> byTarget_;
    // References indexed while their target was still unknown; one that learns it outside the
    // registry moves under it at the next lookup by target.
    SlotList unresolved_;
};

}  // namespace rw
