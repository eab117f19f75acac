#include "fields/gridgraph/CRWReferences.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "core/modRWErrorTrap.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/RWError.h"

namespace rw {

// One cluster: its references in order, and the targets already keyed in it.
class CRWReferenceCluster : public IRWReferenceCluster {
public:
    explicit CRWReferenceCluster(std::size_t ordinal) : ordinal(ordinal) {}

    int32_t Count() const override { return static_cast<int32_t>(references_.size()); }
    std::shared_ptr<IRWReference> Item(int32_t position) const override {
        if (position < 1 || position > Count()) throw RWError(errors::SubscriptOutOfRange, "No such reference");
        return references_[static_cast<std::size_t>(position - 1)];
    }
    void Add(const std::shared_ptr<IRWReference>& reference) { Insert(reference, Count() + 1); }
    // Before the 1-based `position`; outside the cluster, at its end.
    void Insert(const std::shared_ptr<IRWReference>& reference, int32_t position) {
        const std::string target = reference->TargetObjectID();
        if (!target.empty() && !targets_.insert(target).second) {
            throw RWError(errors::DuplicateKey, "The cluster already refers to " + target);
        }
        const bool within = position >= 1 && position <= Count();
        references_.insert(within ? references_.begin() + (position - 1) : references_.end(), reference);
    }
    // Moves the references `drop` picks to `dropped`, keeping the others in order.
    template <class Drop>
    void RemoveWhere(Drop& drop, std::vector<std::shared_ptr<IRWReference>>& dropped) {
        std::size_t kept = 0;
        for (std::size_t at = 0; at < references_.size(); ++at) {
            auto& reference = references_[at];
            if (drop(*reference)) {
                targets_.erase(reference->TargetObjectID());
                dropped.push_back(std::move(reference));
            } else {
                if (kept != at) references_[kept] = std::move(reference);
                ++kept;
            }
        }
        references_.resize(kept);
    }
    const std::vector<std::shared_ptr<IRWReference>>& References() const { return references_; }
    bool Resolved() const {
        return std::none_of(references_.begin(), references_.end(),
                            [](const auto& reference) { return reference->TargetObjectID().empty(); });
    }

    const std::size_t ordinal;  // its place in the order the clusters were made
    bool unresolved = false;    // listed among the registry's unresolved clusters

private:
    std::vector<std::shared_ptr<IRWReference>> references_;
    std::unordered_set<std::string> targets_;
};

void CRWReferences::Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWReferences", "Construct", errorInfo, status, [&] {
        document_ = &document;
        clusters_.clear();
        order_.clear();
        byReferring_.clear();
        byTarget_.clear();
        unresolved_.clear();
        return RWStatus::Done;
    });
}

void CRWReferences::Add(const std::shared_ptr<IRWReference>& reference) {
    if (!reference) throw RWError::MissingObject("reference");
    auto& cluster = ClusterOf(reference->ClusterID());
    cluster.Add(reference);
    Index(cluster, *reference);
}

void CRWReferences::Insert(const std::shared_ptr<IRWReference>& reference, int32_t position) {
    if (!reference) throw RWError::MissingObject("reference");
    auto& cluster = ClusterOf(reference->ClusterID());
    cluster.Insert(reference, position);
    Index(cluster, *reference);
}

CRWReferenceCluster& CRWReferences::ClusterOf(const std::string& key) {
    auto& cluster = clusters_[FoldAscii(key)];
    if (!cluster) {
        cluster = std::make_shared<CRWReferenceCluster>(order_.size());
        order_.push_back(cluster);
    }
    return *cluster;
}

std::string CRWReferences::GetTargetIDs(const std::string& referringID, int32_t propertyID) {
    const auto cluster = GetCluster(referringID + "," + std::to_string(propertyID));
    std::string targets;
    for (int32_t position = 1; cluster && position <= cluster->Count(); ++position) {
        if (position > 1) targets += ',';
        targets += cluster->Item(position)->TargetObjectID();
    }
    return targets;
}

namespace {

// The clusters listed under `key`, the key taken out of the index: after the removal no
// reference of the registry is listed under it any more.
std::vector<CRWReferenceCluster*> TakeListed(std::unordered_map<std::string, std::vector<CRWReferenceCluster*>>& index,
                                             const std::string& key) {
    const auto found = index.find(key);
    if (found == index.end()) return {};
    auto listed = std::move(found->second);
    index.erase(found);
    return listed;
}

void EraseOne(std::unordered_map<std::string, std::vector<CRWReferenceCluster*>>& index, const std::string& key,
              CRWReferenceCluster* cluster) {
    const auto found = index.find(key);
    if (found == index.end()) return;
    auto& listed = found->second;
    const auto at = std::find(listed.begin(), listed.end(), cluster);
    if (at == listed.end()) return;
    *at = listed.back();
    listed.pop_back();
    if (listed.empty()) index.erase(found);
}

}  // namespace

void CRWReferences::Index(CRWReferenceCluster& cluster, const IRWReference& reference) {
    byReferring_[reference.ReferringObjectID()].push_back(&cluster);
    const std::string target = reference.TargetObjectID();
    if (!target.empty()) {
        byTarget_[target].push_back(&cluster);
    } else if (!cluster.unresolved) {
        cluster.unresolved = true;
        unresolved_.push_back(&cluster);
    }
}

void CRWReferences::Unindex(CRWReferenceCluster& cluster, const IRWReference& reference) {
    EraseOne(byReferring_, reference.ReferringObjectID(), &cluster);
    const std::string target = reference.TargetObjectID();
    if (!target.empty()) EraseOne(byTarget_, target, &cluster);
}

// A resolved cluster's entries by target are made anew, one per reference, since the references
// that learnt their targets after they were indexed have none.
void CRWReferences::IndexResolvedTargets() {
    std::erase_if(unresolved_, [&](CRWReferenceCluster* cluster) {
        if (!cluster->Resolved()) return false;
        for (const auto& reference : cluster->References()) {
            auto& listed = byTarget_[reference->TargetObjectID()];
            std::erase(listed, cluster);
        }
        for (const auto& reference : cluster->References()) byTarget_[reference->TargetObjectID()].push_back(cluster);
        cluster->unresolved = false;
        return true;
    });
}

// Every reference is told only after all are out, so a reference that reacts by asking the
// registry finds it already without them.
template <class Drop>
void CRWReferences::RemoveWhere(std::vector<CRWReferenceCluster*> candidates, Drop&& drop) {
    std::sort(candidates.begin(), candidates.end(),
              [](const CRWReferenceCluster* a, const CRWReferenceCluster* b) { return a->ordinal < b->ordinal; });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<std::shared_ptr<IRWReference>> dropped;
    for (auto* cluster : candidates) {
        const std::size_t before = dropped.size();
        cluster->RemoveWhere(drop, dropped);
        for (std::size_t at = before; at < dropped.size(); ++at) Unindex(*cluster, *dropped[at]);
    }
    if (!document_) return;
    for (const auto& reference : dropped) reference->ReferenceRemoved(*document_);
}

void CRWReferences::RemoveByReferringObject(const std::string& objectID) {
    RemoveWhere(TakeListed(byReferring_, objectID),
                [&](const IRWReference& reference) { return reference.ReferringObjectID() == objectID; });
}

void CRWReferences::RemoveByTargetObject(const std::string& objectID) {
    IndexResolvedTargets();
    auto candidates = TakeListed(byTarget_, objectID);
    candidates.insert(candidates.end(), unresolved_.begin(), unresolved_.end());
    RemoveWhere(std::move(candidates),
                [&](const IRWReference& reference) { return reference.TargetObjectID() == objectID; });
}

std::string CRWReferences::SaveToXML(const std::string& objectID) {
    CRWStringConcatenator xml;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    const auto check = [&] {
        if (status == RWStatus::Failed) throw RWError(errors::OutOfMemory, "No room for the references");
    };
    const auto append = [&](std::string_view text) {
        xml.Append(text, errorInfo, status);
        check();
    };
    for (const auto& cluster : order_) {
        const auto& references = cluster->References();
        for (std::size_t at = 0; at < references.size(); ++at) {
            const auto& reference = *references[at];
            if (reference.TargetObjectID() != objectID) continue;
            if (xml.Length() == 0) append("<eRs>");
            append("<eR");
            xml.AppendAttribute("aRefIndex", static_cast<int32_t>(at + 1), errorInfo, status);
            check();
            xml.AppendAttribute("aRefProp", reference.ReferenceProperty(), errorInfo, status);
            check();
            xml.AppendAttribute("aRefSrc", std::string_view(reference.ReferringObjectID()), errorInfo, status);
            check();
            xml.AppendAttribute("aRefTgt", std::string_view(reference.TargetObjectID()), errorInfo, status);
            check();
            append("/>");
        }
    }
    if (xml.Length() == 0) return {};
    append("</eRs>");
    return xml.TakeString();
}

std::shared_ptr<IRWReferenceCluster> CRWReferences::GetCluster(const std::string& key) {
    const auto found = clusters_.find(FoldAscii(key));
    return found == clusters_.end() ? nullptr : found->second;
}

// No field is loaded with a server node key yet, so nothing refers by key alone; the grid/graph
// fields give the keys their IDs when they load.
void CRWReferences::FinalizeLoad(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWReferences", "FinalizeLoad", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        return RWStatus::Done;
    });
}

void CRWReferences::Terminate(TerminateMode) {
    clusters_.clear();
    order_.clear();
    byReferring_.clear();
    byTarget_.clear();
    unresolved_.clear();
    document_ = nullptr;
}

}  // namespace rw
