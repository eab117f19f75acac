/*
 * Keeps the document's references in three ways at once: in ordered clusters, in lists by
 * referring object, and in lists by target, with those of unknown target held apart. The clusters
 * own the slots; the lists hold bare pointers, and each slot records its places in them so that it
 * leaves without a search. Enter takes a reference in and Drop takes one out, both keeping the
 * three in step. Lookups by target run IndexLateTargets first, and FinalizeLoad ties loaded
 * references to the fields found in the layouts.
 */
#include "fields/gridgraph/CRWReferences.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/FlatKeyIndex.h"
#include "core/RWExactCast.h"
#include "core/RWRoomForOne.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/gridgraph/CRWReferenceCluster.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWReferences";

using SlotList = std::vector<CRWReferenceSlot*>;

void Push(SlotList& list, CRWReferenceSlot& slot, std::size_t CRWReferenceSlot::*at) {
    slot.*at = list.size();
    list.push_back(&slot);
}

// The last one takes the slot's place.
void Erase(SlotList& list, CRWReferenceSlot& slot, std::size_t CRWReferenceSlot::*at) {
    // Constant in time, but the list loses its order: erasing A from A, B, C leaves C, B.
    // RemoveSlots and SaveToXML sort for that reason.
    const std::size_t place = slot.*at;
    list[place] = list.back();
    list[place]->*at = place;
    list.pop_back();
}

// Clusters in the order they were made, and in each the places from the last to the first.
bool RemovedBefore(const CRWReferenceSlot* a, const CRWReferenceSlot* b) {
    // The complement turns the places round: of places 0 and 3, ~3 is the smaller number, so place
    // 3 comes first.
    const auto order = [](const CRWReferenceSlot* slot) {
        return std::make_pair(slot->cluster->Ordinal(), ~slot->index);
    };
    return order(a) < order(b);
}

// The field that each server node key stands for in the document: the first grid/graph or panel
// stack of the layouts' walk that carries it, and its place in the walk.
struct LoadedTarget {
    std::string id;
    std::size_t walkIndex = 0;
};
using LoadedTargets = KeyMap<LoadedTarget>;  // by node key, the keys kept in the map's own blocks

RWStatus CollectLoadedTargets(CRWDocument& document, LoadedTargets& targets, ErrorInfoPtr& errorInfo) {
    const auto layouts = RWRequire(RWRequire(document.Layouts(), "layouts")->GetIterator(), "layout walk");
    std::size_t walkIndex = 0;
    while (layouts->MoveNext()) {
        const auto layout = RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout");
        std::shared_ptr<CRWLayoutSubsectionsIterator> strips;
        RWStatus made = RWStatus::Failed;
        RWRequire(layout->Subsections(), "layout subsections")->GetIterator(strips, errorInfo, made);
        if (made == RWStatus::Failed) return RWStatus::Failed;
        while (strips->MoveNext()) {
            CRWFieldContainerIterator fields;
            fields.Initialize(document, QueryInterface<IRWFieldContainer>(strips->Current()), errorInfo, made);
            if (made == RWStatus::Failed) return RWStatus::Failed;
            while (fields.MoveNext()) {
                const auto field = RWRequire(QueryInterfaceByClass<IRWField>(fields.Current()), "field");
                const auto type = field->FieldType();
                if (type != RWFieldType::GridGraph && type != RWFieldType::PanelStack) continue;
                const std::string key = field->COMKey();
                if (!key.empty()) targets.Add(key, LoadedTarget{field->ID(), walkIndex});
                // Counts fields without a node key too, though these cannot be looked up.
                ++walkIndex;
            }
        }
    }
    return RWStatus::Done;
}

}  // namespace

CRWReferences::CRWReferences() = default;
CRWReferences::~CRWReferences() = default;

void CRWReferences::Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        Clear();
        document_ = &document;
        return RWStatus::Done;
    });
}

// Empties the registry without calling ReferenceRemoved. The lists point at slots that the
// clusters own, so they must go together; ordinals can restart at 0 because no cluster is left to
// compare with.
void CRWReferences::Clear() {
    madeClusters_ = 0;
    clusters_.clear();
    order_.clear();
    byReferring_.clear();
    byTarget_.clear();
    unresolved_.clear();
}

// Finds the cluster by its folded key or makes it; `made` tells the caller to undo a new one if a
// later step fails. The cluster keeps the spelling of the key it was made with.
CRWReferenceCluster& CRWReferences::ClusterOf(const std::string& key, const std::string& folded, bool& made) {
    made = false;
    if (const auto found = clusters_.find(folded); found != clusters_.end()) return *found->second;
    auto cluster = std::make_shared<CRWReferenceCluster>(key, madeClusters_);
    // Room first, so that the push_back cannot fail after the emplace and leave a cluster that
    // order_ lacks.
    RoomForOne(order_);
    clusters_.emplace(folded, cluster);
    order_.push_back(cluster);
    ++madeClusters_;
    made = true;
    return *cluster;
}

// Valid only right after ClusterOf made the cluster: pop_back and the lowered count rely on its
// being the last one made.
void CRWReferences::UnmakeCluster(const std::string& folded) {
    clusters_.erase(folded);
    order_.pop_back();
    --madeClusters_;
}

void CRWReferences::Add(const std::shared_ptr<IRWReference>& reference) { Enter(reference, std::nullopt); }

void CRWReferences::Insert(const std::shared_ptr<IRWReference>& reference, int32_t position) {
    Enter(reference, position);
}

// A reference half taken in (in its cluster and not indexed, or keyed with no slot behind the key)
// would make a later removal reach for an entry that is not there.
void CRWReferences::Enter(const std::shared_ptr<IRWReference>& reference, std::optional<int32_t> position) {
    if (!reference) throw RWError::MissingObject("reference");
    auto slot = std::make_shared<CRWReferenceSlot>();
    slot->reference = reference;
    slot->referring = reference->ReferringObjectID();
    slot->property = reference->ReferenceProperty();
    slot->target = reference->TargetObjectID();
    const std::string clusterKey = reference->ClusterID();
    const std::string folded = FoldAscii(clusterKey);
    std::string key = FoldAscii(slot->target);
    bool made = false;
    auto& cluster = ClusterOf(clusterKey, folded, made);
    // Measured before the slot goes in. A given position outside 1..Count, such as 1 in an empty
    // cluster, does not raise: the reference goes last and gets no key.
    const bool within = position && *position >= 1 && *position <= cluster.Count();
    // The steps that can fail once the cluster exists are gathered here. AddKey stands last
    // because the catch does not take a key back; a target already keyed in the cluster, compared
    // folded, raises here and the new entries are undone.
    try {
        cluster.ReserveOne();
        RoomForOne(byReferring_[slot->referring]);
        RoomUnderTarget(slot->target);
        if ((within || !position) && !key.empty()) cluster.AddKey(*slot, std::move(key));
    } catch (...) {
        DropEmptyEntries(slot->referring, slot->target);
        if (made) UnmakeCluster(folded);
        throw;
    }
    // From here on nothing allocates.
    if (within) {
        cluster.InsertBefore(*position, slot);
    } else {
        cluster.Append(slot);
    }
    Push(byReferring_.find(slot->referring)->second, *slot, &CRWReferenceSlot::referringAt);
    PlaceUnderTarget(*slot);
}

void CRWReferences::RoomUnderTarget(const std::string& target) {
    if (target.empty()) {
        RoomForOne(unresolved_);
        return;
    }
    auto& entry = byTarget_[target];
    RoomForOne(entry.slots);
    RoomForOne(entry.counts);
}

// Only entries with an empty list are erased, so lists that hold other slots survive a failed
// Enter or Reindex.
void CRWReferences::DropEmptyEntries(const std::string& referring, const std::string& target) {
    if (const auto found = byReferring_.find(referring); found != byReferring_.end() && found->second.empty()) {
        byReferring_.erase(found);
    }
    if (const auto found = byTarget_.find(target); found != byTarget_.end() && found->second.slots.empty()) {
        byTarget_.erase(found);
    }
}

void CRWReferences::PlaceUnderTarget(CRWReferenceSlot& slot) {
    if (slot.target.empty()) {
        Push(unresolved_, slot, &CRWReferenceSlot::targetAt);
        return;
    }
    auto& entry = byTarget_.find(slot.target)->second;
    Push(entry.slots, slot, &CRWReferenceSlot::targetAt);
    // One count per property: two references of property 5 and one of 7 give (5, 2) and (7, 1),
    // which CountReferencesToTarget reads without visiting the slots.
    for (auto& [property, count] : entry.counts) {
        if (property == slot.property) {
            ++count;
            return;
        }
    }
    entry.counts.emplace_back(slot.property, 1);
}

// Moves a slot under the target its reference now reports. The slot must stand in unresolved_, as
// it is erased from there without a test; room is made first so that a failure leaves it in place.
// A target still empty puts it back among the unresolved. Its key in the cluster is not touched.
void CRWReferences::Reindex(CRWReferenceSlot& slot) {
    std::string target = slot.reference->TargetObjectID();
    try {
        RoomUnderTarget(target);
    } catch (...) {
        DropEmptyEntries(slot.referring, target);
        throw;
    }
    Erase(unresolved_, slot, &CRWReferenceSlot::targetAt);
    slot.target = std::move(target);
    PlaceUnderTarget(slot);
}

void CRWReferences::Unindex(CRWReferenceSlot& slot) {
    const auto referring = byReferring_.find(slot.referring);
    Erase(referring->second, slot, &CRWReferenceSlot::referringAt);
    if (referring->second.empty()) byReferring_.erase(referring);
    // Goes by the recorded target, so a reference that has learnt its target but was not reindexed
    // is still taken from unresolved_, where it stands.
    if (slot.target.empty()) {
        Erase(unresolved_, slot, &CRWReferenceSlot::targetAt);
        return;
    }
    const auto target = byTarget_.find(slot.target);
    Erase(target->second.slots, slot, &CRWReferenceSlot::targetAt);
    if (target->second.slots.empty()) {
        byTarget_.erase(target);
        return;
    }
    // A count may fall to 0 and stay; the pair goes with the entry when its last slot does.
    for (auto& [property, count] : target->second.counts) {
        if (property == slot.property) --count;
    }
}

// A reference may learn its target from its own FinalizeLoad, which the registry does not see;
// the lookups by target first move such references under their targets.
void CRWReferences::IndexLateTargets() {
    if (unresolved_.empty()) return;
    std::vector<CRWReferenceSlot*> learnt;
    // Collected first, as Reindex reorders and shrinks unresolved_, which would upset a walk over
    // it.
    for (auto* slot : unresolved_) {
        if (!slot->reference->TargetObjectID().empty()) learnt.push_back(slot);
    }
    for (auto* slot : learnt) Reindex(*slot);
}

// Unindex must run first: Remove may sweep the slot out of storage and free it when no caller
// holds it. The reference is not told, and a cluster left empty stays.
void CRWReferences::Drop(CRWReferenceSlot& slot) {
    Unindex(slot);
    slot.cluster->Remove(slot);
}

std::string CRWReferences::GetTargetIDs(const std::string& referringID, int32_t propertyID) {
    const auto found = clusters_.find(FoldAscii(referringID + "," + std::to_string(propertyID)));
    std::string targets;
    if (found == clusters_.end()) return targets;
    // A flag rather than a test for an empty string, since a target may itself be empty: an
    // unresolved one followed by B must give ",B".
    bool first = true;
    found->second->ForEach([&](CRWReferenceSlot& slot) {
        if (!first) targets += ',';
        first = false;
        targets += slot.reference->TargetObjectID();
    });
    return targets;
}

int32_t CRWReferences::CountReferencesToTarget(int32_t propertyID, const std::string& targetID) {
    IndexLateTargets();
    const auto found = byTarget_.find(targetID);
    if (found == byTarget_.end()) return 0;
    for (const auto& [property, count] : found->second.counts) {
        if (property == propertyID) return count;
    }
    return 0;
}

// Drops each slot before telling its reference, so ReferenceRemoved meets a registry that no
// longer holds it. Null stands for no index entry and does nothing.
void CRWReferences::RemoveSlots(const SlotList* slots) {
    if (!slots) return;
    // Held here, since the index entry changes with every removal and a reference told of its
    // removal may change the registry further.
    std::vector<std::shared_ptr<CRWReferenceSlot>> ordered;
    ordered.reserve(slots->size());
    for (auto* slot : *slots) ordered.push_back(slot->shared_from_this());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return RemovedBefore(a.get(), b.get()); });
    for (const auto& slot : ordered) {
        if (!slot->alive) continue;  // gone already with an earlier one
        Drop(*slot);
        if (document_) slot->reference->ReferenceRemoved(*document_);
    }
}

void CRWReferences::RemoveByReferringObject(const std::string& objectID) {
    const auto found = byReferring_.find(objectID);
    RemoveSlots(found == byReferring_.end() ? nullptr : &found->second);
}

void CRWReferences::RemoveByTargetObject(const std::string& objectID) {
    IndexLateTargets();
    const auto found = byTarget_.find(objectID);
    RemoveSlots(found == byTarget_.end() ? nullptr : &found->second.slots);
}

bool CRWReferences::IsKeyed(const std::string& clusterKey, const std::string& targetID) {
    const auto found = clusters_.find(FoldAscii(clusterKey));
    return found != clusters_.end() && found->second->IsKeyed(FoldAscii(targetID));
}

// Returns false when nothing is keyed by the target, which includes a reference entered without a
// key. Unlike RemoveByTargetObject, it does not call ReferenceRemoved.
bool CRWReferences::RemoveKeyed(const std::string& clusterKey, const std::string& targetID) {
    const auto found = clusters_.find(FoldAscii(clusterKey));
    CRWReferenceSlot* slot = found == clusters_.end() ? nullptr : found->second->Keyed(FoldAscii(targetID));
    if (!slot) return false;
    Drop(*slot);
    return true;
}

// Later positions move down by one, so removing several by position works from the last to the
// first. A missing cluster raises the same error as a position outside 1..Count.
void CRWReferences::RemoveAt(const std::string& clusterKey, int32_t position) {
    const auto found = clusters_.find(FoldAscii(clusterKey));
    if (found == clusters_.end()) throw RWError(errors::SubscriptOutOfRange, "No cluster " + clusterKey);
    Drop(found->second->SlotAt(position));
}

void CRWReferences::RemoveCluster(const std::string& key) {
    const std::string folded = FoldAscii(key);
    const auto found = clusters_.find(folded);
    if (found == clusters_.end()) return;
    // Held so that the cluster outlives a ReferenceRemoved call that reaches back and removes it.
    const auto cluster = found->second;
    std::vector<std::shared_ptr<CRWReferenceSlot>> slots;
    cluster->ForEach([&](CRWReferenceSlot& slot) { slots.push_back(slot.shared_from_this()); });
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        if (!(*slot)->alive) continue;
        Drop(**slot);
        if (document_) (*slot)->reference->ReferenceRemoved(*document_);
    }
    // By now ReferenceRemoved may have removed this cluster and made another under the same key;
    // comparing the pointers leaves that newer one in place.
    if (const auto still = clusters_.find(folded); still != clusters_.end() && still->second == cluster) {
        clusters_.erase(still);
    }
    std::erase(order_, cluster);
}

std::string CRWReferences::SaveToXML(const std::string& objectID) {
    IndexLateTargets();
    const auto found = byTarget_.find(objectID);
    // No references gives an empty string, not an empty eRs element.
    if (found == byTarget_.end()) return {};
    std::vector<std::pair<CRWReferenceSlot*, int32_t>> placed;
    placed.reserve(found->second.slots.size());
    // Positions are read once, before the sort, as each costs a walk through the tree. Position 3
    // of the cluster with ordinal 0 is written before position 1 of ordinal 1.
    for (auto* slot : found->second.slots) placed.emplace_back(slot, slot->cluster->PositionOf(*slot));
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return std::make_pair(a.first->cluster->Ordinal(), a.second) <
               std::make_pair(b.first->cluster->Ordinal(), b.second);
    });
    CRWStringConcatenator xml;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    const auto check = [&] {
        if (status == RWStatus::Failed) throw RWError(errors::OutOfMemory, "No room for the references");
    };
    xml.Append("<eRs>", errorInfo, status);
    check();
    for (const auto& [slot, position] : placed) {
        xml.Append("<eR", errorInfo, status);
        check();
        xml.AppendAttribute("aRefIndex", position, errorInfo, status);
        check();
        xml.AppendAttribute("aRefProp", slot->property, errorInfo, status);
        check();
        xml.AppendAttribute("aRefSrc", std::string_view(slot->referring), errorInfo, status);
        check();
        xml.AppendAttribute("aRefTgt", std::string_view(slot->target), errorInfo, status);
        check();
        xml.Append("/>", errorInfo, status);
        check();
    }
    xml.Append("</eRs>", errorInfo, status);
    check();
    return xml.TakeString();
}

std::shared_ptr<IRWReferenceCluster> CRWReferences::GetCluster(const std::string& key) {
    const auto found = clusters_.find(FoldAscii(key));
    return found == clusters_.end() ? nullptr : found->second;
}

void CRWReferences::FinalizeLoad(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "FinalizeLoad", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        LoadedTargets targets;
        if (CollectLoadedTargets(*document_, targets, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        if (targets.Size() == 0) return RWStatus::Done;
        for (const auto& cluster : order_) {
            // The references each field takes, fields in walk order, each field's from the last to
            // the first: the first one a target gets is the one that stays.
            std::vector<std::tuple<std::size_t, std::size_t, CRWReferenceSlot*, const LoadedTarget*>> taken;
            cluster->ForEach([&](CRWReferenceSlot& slot) {
                // A reference whose node key matches no loaded field keeps its key and target as
                // they are.
                const LoadedTarget* target = targets.Find(slot.reference->COMTargetNodeKey());
                if (!target) return;
                // With references at places 0 and 3 that end on one target, place 3 sorts first
                // and keeps it, and place 0 is dropped.
                taken.emplace_back(target->walkIndex, ~slot.index, &slot, target);
            });
            std::sort(taken.begin(), taken.end());
            for (const auto& [walkIndex, place, slot, target] : taken) {
                // The slot's own key must go before the IsKeyed test, or a reference already keyed
                // by this target would be taken for its own duplicate.
                cluster->DropKey(*slot);
                slot->reference->FinalizeLoad(target->id);
                std::string folded = FoldAscii(slot->reference->TargetObjectID());
                if (!folded.empty() && cluster->IsKeyed(folded)) {
                    Drop(*slot);  // a second reference to one target; nobody is told
                    continue;
                }
                if (!folded.empty()) cluster->AddKey(*slot, std::move(folded));
                // Only a slot still listed as unresolved may go through Reindex, which erases from
                // that list.
                if (slot->target.empty()) Reindex(*slot);
            }
        }
        return RWStatus::Done;
    });
}

// The mode makes no difference. FinalizeLoad then raises for the missing document until Construct
// runs again.
void CRWReferences::Terminate(TerminateMode) {
    Clear();
    document_ = nullptr;
}

}  // namespace rw
