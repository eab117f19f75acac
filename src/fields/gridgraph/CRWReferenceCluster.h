#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fields/gridgraph/IRWReferences.h"

namespace rw {

class CRWReferenceCluster;

// One reference as the registry keeps it: where it stands, what it is keyed and indexed by.
struct CRWReferenceSlot : std::enable_shared_from_this<CRWReferenceSlot> {
    std::shared_ptr<IRWReference> reference;
    CRWReferenceCluster* cluster = nullptr;
    std::string referring;  // its ReferringObjectID, never changing
    int32_t property = 0;   // its ReferenceProperty
    std::string key;        // the target it is keyed by in its cluster (folded); "" for none
    std::string target;     // the target it is indexed under; "" while unresolved
    std::size_t index = 0;  // its place in the cluster's storage
    // Its places in the registry's lists by referring ID, and by target or among the unresolved.
    std::size_t referringAt = 0;
    std::size_t targetAt = 0;
    bool alive = false;
};

// One cluster of the registry: references in order, keyed targets compared without regard to
// case. Dropped references leave holes that a count of the living ones per place skips, so a
// position is found, and a reference dropped, in O(log n); the holes are swept out once they are
// as many as the living.
class CRWReferenceCluster : public IRWReferenceCluster {
public:
    CRWReferenceCluster(std::string key, std::size_t ordinal) : key_(std::move(key)), ordinal_(ordinal) {}

    int32_t Count() const override { return alive_; }
    // Raises 9 outside 1..Count.
    std::shared_ptr<IRWReference> Item(int32_t position) const override;

    const std::string& Key() const { return key_; }
    std::size_t Ordinal() const { return ordinal_; }
    // The 1-based position of a living slot.
    int32_t PositionOf(const CRWReferenceSlot& slot) const;
    // Room for one more slot: the next Append or InsertBefore then allocates nothing and cannot
    // fail (InsertBefore still raises 9 for a position outside 1..Count).
    void ReserveOne();
    // Appends the slot, or puts it before the 1-based position (1..Count).
    void Append(const std::shared_ptr<CRWReferenceSlot>& slot);
    void InsertBefore(int32_t position, const std::shared_ptr<CRWReferenceSlot>& slot);
    // Takes a living slot out (its key too); the slot stays valid while the caller holds it.
    void Remove(CRWReferenceSlot& slot);

    bool IsKeyed(const std::string& foldedTarget) const { return keys_.contains(foldedTarget); }
    // The living slot keyed by the target; null when none is.
    CRWReferenceSlot* Keyed(const std::string& foldedTarget) const {
        const auto found = keys_.find(foldedTarget);
        return found == keys_.end() ? nullptr : found->second;
    }
    // The living slot at the 1-based position; raises 9 outside 1..Count.
    CRWReferenceSlot& SlotAt(int32_t position) const;
    void AddKey(CRWReferenceSlot& slot, std::string foldedTarget);
    void DropKey(CRWReferenceSlot& slot);

    // The living slots in order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& slot : slots_) {
            if (slot->alive) visit(*slot);
        }
    }

private:
    void Add(std::size_t index, int32_t delta);
    int32_t Prefix(std::size_t count) const;  // living slots among the first `count`
    void Rebuild();                           // sweeps the holes out and recounts

    std::string key_;
    std::size_t ordinal_;  // its place in the order the clusters were made
    std::vector<std::shared_ptr<CRWReferenceSlot>> slots_;
    std::vector<int32_t> tree_{0};  // living slots per place, as a binary indexed tree (1-based)
    int32_t alive_ = 0;
    std::unordered_map<std::string, CRWReferenceSlot*> keys_;  // folded target → its slot
};

}  // namespace rw
