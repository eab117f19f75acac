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
        std::vector<std::shared_ptr<IRWReference>> kept;
        kept.reserve(references_.size());
        for (auto& reference : references_) {
            if (drop(*reference)) {
                targets_.erase(reference->TargetObjectID());
                dropped.push_back(std::move(reference));
            } else {
                kept.push_back(std::move(reference));
            }
        }
        references_ = std::move(kept);
    }
    const std::vector<std::shared_ptr<IRWReference>>& References() const { return references_; }

private:
    std::vector<std::shared_ptr<IRWReference>> references_;
    std::unordered_set<std::string> targets_;
};

void CRWReferences::Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWReferences", "Construct", errorInfo, status, [&] {
        document_ = &document;
        clusters_.clear();
        return RWStatus::Done;
    });
}

void CRWReferences::Add(const std::shared_ptr<IRWReference>& reference) {
    if (!reference) throw RWError::MissingObject("reference");
    ClusterOf(reference->ClusterID()).Add(reference);
}

void CRWReferences::Insert(const std::shared_ptr<IRWReference>& reference, int32_t position) {
    if (!reference) throw RWError::MissingObject("reference");
    ClusterOf(reference->ClusterID()).Insert(reference, position);
}

CRWReferenceCluster& CRWReferences::ClusterOf(const std::string& key) {
    auto& cluster = clusters_[FoldAscii(key)];
    if (!cluster) {
        cluster = std::make_shared<CRWReferenceCluster>();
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

// Every reference is told only after all are out, so a reference that reacts by asking the
// registry finds it already without them.
template <class Drop>
void CRWReferences::RemoveWhere(Drop&& drop) {
    std::vector<std::shared_ptr<IRWReference>> dropped;
    for (const auto& cluster : order_) cluster->RemoveWhere(drop, dropped);
    if (!document_) return;
    for (const auto& reference : dropped) reference->ReferenceRemoved(*document_);
}

void CRWReferences::RemoveByReferringObject(const std::string& objectID) {
    RemoveWhere([&](const IRWReference& reference) { return reference.ReferringObjectID() == objectID; });
}

void CRWReferences::RemoveByTargetObject(const std::string& objectID) {
    RemoveWhere([&](const IRWReference& reference) { return reference.TargetObjectID() == objectID; });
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
    document_ = nullptr;
}

}  // namespace rw
