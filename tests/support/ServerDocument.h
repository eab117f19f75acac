/*
 * Stands in for a document in tests of code that works through IRWServerDocument, with widgets and
 * references held in plain memory. A test fills the public members of ServerDocument, and the
 * interface getters hand back those same shared objects. NewSDP makes a reference but does not
 * file it: a separate Add on References() puts it in the cluster named by its ClusterID, where
 * GetCluster finds it. List and cluster positions count from 1, as the interfaces' callers pass
 * them.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IRWServerDocument.h"
#include "fields/gridgraph/IRWReferences.h"
#include "fields/gridgraph/IRWWidgets.h"
#include "reportwriting/RWError.h"

namespace rw::test {

class TestWidget : public IRWWidget {
public:
    TestWidget(std::string fqcn, std::string rslPath, bool isApp = false)
        : fqcn_(std::move(fqcn)), rslPath_(std::move(rslPath)), isApp_(isApp) {}
    std::string Fqcn() const override { return fqcn_; }
    std::string RslPath() const override { return rslPath_; }
    bool IsApp() const override { return isApp_; }
    std::string Title() const override { return fqcn_; }

private:
    std::string fqcn_;
    std::string rslPath_;
    bool isApp_;
};

// A widget catalogue whose two lists are given as they are.
class TestWidgets : public IRWWidgets {
public:
    // A list that is not set differs from one set but empty: Count answers 0 for both, while Item
    // answers null for the first and throws std::out_of_range for the second.
    std::optional<std::vector<std::shared_ptr<IRWWidget>>> lists[2];

    int32_t Count(int32_t list) const override {
        return lists[Index(list)] ? static_cast<int32_t>(lists[Index(list)]->size()) : 0;
    }
    std::shared_ptr<IRWWidget> Item(int32_t list, int32_t position) const override {
        if (!lists[Index(list)]) return nullptr;
        // Position 1 reads element 0. Position 0 becomes a huge index after the cast, so at()
        // throws instead of reading outside the vector.
        return lists[Index(list)]->at(static_cast<size_t>(position - 1));
    }
    bool SupportsSecondaryProviders() const override { return false; }

private:
    // Tested before the cast, since a negative number would turn into a large index. Count and
    // Item both pass through here, so a list other than 0 or 1 raises even when nothing is set.
    static size_t Index(int32_t list) {
        if (list < 0 || list > 1) throw RWError(errors::SubscriptOutOfRange, "No such widget list");
        return static_cast<size_t>(list);
    }
};

// A provider reference, as the property-set reader makes it.
class ProviderReference : public IRWReference {
public:
    ProviderReference(std::string referring, std::string nodeKey, std::string target = {})
        : referring_(std::move(referring)), nodeKey_(std::move(nodeKey)), target_(std::move(target)) {}
    // For the referring object "F1" this gives "F1,122", so references from one object share a
    // cluster. The number must stay equal to what ReferenceProperty answers.
    std::string ClusterID() const override { return referring_ + ",122"; }
    std::string COMTargetNodeKey() const override { return nodeKey_; }
    // The first target that is not empty stays: one given to the constructor, or by an earlier
    // call, is not replaced.
    void FinalizeLoad(const std::string& target) override {
        if (target_.empty()) target_ = target;
    }
    int32_t ReferenceProperty() const override { return 122; }
    void ReferenceRemoved(CRWDocument&) override {}
    std::string ReferringObjectID() const override { return referring_; }
    std::string TargetObjectID() const override { return target_; }

private:
    std::string referring_;
    std::string nodeKey_;
    std::string target_;
};

class ReferenceCluster : public IRWReferenceCluster {
public:
    std::vector<std::shared_ptr<IRWReference>> references;
    int32_t Count() const override { return static_cast<int32_t>(references.size()); }
    std::shared_ptr<IRWReference> Item(int32_t position) const override {
        return references.at(static_cast<size_t>(position - 1));
    }
};

class TestReferences : public IRWReferences {
public:
    std::map<std::string, std::shared_ptr<ReferenceCluster>> clusters;

    void Add(const std::shared_ptr<IRWReference>& reference) override {
        // The index operator leaves a null pointer under a new key, which the next line fills
        // before it is used. Adding the same reference twice lists it twice.
        auto& cluster = clusters[reference->ClusterID()];
        if (!cluster) cluster = std::make_shared<ReferenceCluster>();
        cluster->references.push_back(reference);
    }
    std::shared_ptr<IRWReferenceCluster> GetCluster(const std::string& key) override {
        // Looked up with find, because the index operator would leave a null cluster behind for
        // each unknown key.
        const auto found = clusters.find(key);
        return found == clusters.end() ? nullptr : found->second;
    }
};

// A document as the server lookups and the property-set procedures see it.
class ServerDocument : public IRWServerDocument {
public:
    // Session and definition are null until a test sets them, whereas widgets and references start
    // out as empty objects.
    std::shared_ptr<IServerSession> session;
    std::shared_ptr<IDocumentDefinition> definition;
    std::shared_ptr<TestWidgets> widgets = std::make_shared<TestWidgets>();
    std::shared_ptr<TestReferences> references = std::make_shared<TestReferences>();
    std::unordered_map<std::string, std::string> fieldKeys;  // field ID -> server node key

    std::shared_ptr<IServerSession> VKBSession() const override { return session; }
    std::shared_ptr<IDocumentDefinition> VKBDocumentDefinition() const override { return definition; }
    std::shared_ptr<IRWWidgets> Widgets() const override { return widgets; }
    std::shared_ptr<IRWReferences> References() const override { return references; }
    std::string FieldCOMKey(const std::string& objectID) const override {
        const auto found = fieldKeys.find(objectID);
        // An unknown field raises error 5, so it cannot be mistaken for a field whose key is
        // empty.
        if (found == fieldKeys.end()) throw RWError(5, "No field " + objectID);
        return found->second;
    }
    std::shared_ptr<IRWReference> NewSDP(const std::string& referring, const std::string& nodeKey,
                                         ErrorInfoPtr&, RWStatus& status) override {
        // Creation succeeds for whatever it is given and leaves the error info untouched. The new
        // reference has no target until FinalizeLoad supplies one.
        status = RWStatus::Done;
        return std::make_shared<ProviderReference>(referring, nodeKey);
    }
};

}  // namespace rw::test
