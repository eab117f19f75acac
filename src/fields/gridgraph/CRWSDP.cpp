/*
 * Ties a widget grid/graph to the fields that provide its data, and keeps each provider hidden
 * while such a reference uses it. A reference starts with a node key or a target ID, and
 * FinalizeLoad supplies the ID in the first case. ReplaceProviders clears the cluster through the
 * registry, which calls ReferenceRemoved on each dropped reference, then adds and hides the new
 * providers.
 */
#include "fields/gridgraph/CRWSDP.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/IRWField.h"
#include "fields/gridgraph/CRWReferences.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWSDP";
}  // namespace

void CRWSDP::Construct1(const std::string& referringID, const std::string& targetNodeKey,
                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Construct1", errorInfo, [&] {
        referringID_ = referringID;
        targetNodeKey_ = targetNodeKey;
        // An empty target ID marks the reference as unresolved: FinalizeLoad fills only an empty
        // one, and ReferenceRemoved passes over it.
        targetID_.clear();
        return RWStatus::Done;
    });
}

void CRWSDP::Construct2(const std::string& referringID, const std::string& targetID,
                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Construct2", errorInfo, [&] {
        referringID_ = referringID;
        targetNodeKey_.clear();
        targetID_ = targetID;
        return RWStatus::Done;
    });
}

// For the referring ID "G1" this gives "G1,122". ReplaceProviders builds the same key itself, so
// both must keep one format.
std::string CRWSDP::ClusterID() const { return referringID_ + "," + std::to_string(kProperty); }

void CRWSDP::FinalizeLoad(const std::string& targetObjectID) {
    if (targetID_.empty()) targetID_ = targetObjectID;
}

void CRWSDP::ReferenceRemoved(CRWDocument& document) {
    if (targetID_.empty()) return;
    auto& references = *RWRequire(QueryInterface<CRWReferences>(document.References()), "reference registry");
    // The registry drops a reference before telling it, so this one is no longer counted; whatever
    // remains still needs the provider hidden.
    if (references.CountReferencesToTarget(kProperty, targetID_) > 0) return;
    const auto provider = QueryInterface<IRWField>(RWRequire(document.Storage(), "registry")->GetObject(targetID_));
    if (provider) provider->SetVisible(true);
}

void CRWSDP::ReplaceProviders(CRWDocument& document, const std::string& referringID,
                              const std::vector<std::string>& providerIDs) {
    auto& references = *RWRequire(QueryInterface<CRWReferences>(document.References()), "reference registry");
    // Must come before the adds: a provider that stays in the new list would otherwise raise 457
    // as a duplicate of its old reference.
    references.RemoveCluster(referringID + "," + std::to_string(kProperty));
    auto& storage = *RWRequire(document.Storage(), "registry");
    for (const auto& providerID : providerIDs) {
        auto provider = std::make_shared<CRWSDP>();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        provider->Construct2(referringID, providerID, errorInfo, status);
        if (status == RWStatus::Failed) RWRaiseError(errorInfo);
        references.Add(provider);
        if (const auto field = QueryInterface<IRWField>(storage.GetObject(providerID))) field->SetVisible(false);
    }
}

}  // namespace rw
