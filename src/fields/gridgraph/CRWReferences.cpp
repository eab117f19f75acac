#include "fields/gridgraph/CRWReferences.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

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
    void Add(const std::shared_ptr<IRWReference>& reference) {
        const std::string target = reference->TargetObjectID();
        if (!target.empty() && !targets_.insert(target).second) {
            throw RWError(errors::DuplicateKey, "The cluster already refers to " + target);
        }
        references_.push_back(reference);
    }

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
    auto& cluster = clusters_[FoldAscii(reference->ClusterID())];
    if (!cluster) cluster = std::make_shared<CRWReferenceCluster>();
    cluster->Add(reference);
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
    document_ = nullptr;
}

}  // namespace rw
