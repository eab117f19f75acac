/*
 * Presents a selector's target fields as a list while storing them as references in one registry
 * cluster, which is read again on each call. An edit changes the registry, then writes an undo
 * record where one is wanted, then notifies the observers. Targets arrive by field ID through Add
 * or by definition node key through Load, and one whose field cannot be found stays in the cluster
 * but yields no name. Construct has to come first, because the accessors raise without a document;
 * Terminate empties the cluster before letting the document go.
 */
#include "fields/panels/CRWSelectorTargets.h"

#include <algorithm>
#include <unordered_set>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWExactCast.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionIterator.h"
#include "fields/IRWField.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/panels/IRWFieldSelector.h"
#include "fields/panels/CRWSelectorTarget.h"
#include "fields/panels/CRWSelectorTargetsFace.h"
#include "platform/com/modTextRules.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWSelectorTargets";
constexpr int32_t kSwitchPanelStacks = 2;  // the action type whose one target is a panel stack

// The IDs of a keyed collection: compared without regard to ASCII case.
using IDSet = std::unordered_set<std::string>;

// Only the probed ID is folded here, so whoever fills the set must insert folded IDs too, as
// SetTargets does for both of its sets.
bool Contains(const IDSet& ids, const std::string& id) { return ids.contains(FoldAscii(id)); }

// Whether the registry holds an object under the ID; an unknown ID is no reported failure.
bool IsObject(CRWStorage& storage, const std::string& id) {
    return TrapSilently(false, [&] {
        // The parent's ID is thrown away. The call is made so that an unknown ID fails here,
        // inside the silent trap, before the object is asked for.
        storage.GetParentID(id);
        return storage.GetObject(id) != nullptr;
    });
}

}  // namespace

void CRWSelectorTargets::Construct(CRWDocument& document, IRWFieldSelector& selector, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        document_ = &document;
        selector_ = &selector;
        // The ID is copied once, and the cluster key, the undo records and the notifications are
        // all built from this copy.
        selectorID_ = static_cast<IRWField&>(selector).ID();
        return RWStatus::Done;
    });
}

// ---- The registry's cluster ----

CRWDocument& CRWSelectorTargets::Document() const {
    if (!document_) throw RWError::MissingObject("document");
    return *document_;
}

IRWFieldSelector& CRWSelectorTargets::Selector() const {
    if (!selector_) throw RWError::MissingObject("selector");
    return *selector_;
}

CRWUndoStack& CRWSelectorTargets::UndoLog() const {
    return *RWRequire(Document().UndoStack(), "undo log");
}

CRWReferences& CRWSelectorTargets::Registry() const {
    // The cast yields a temporary pointer, so the returned reference relies on the document
    // holding on to its registry.
    return *RWRequire(std::dynamic_pointer_cast<CRWReferences>(Document().References()), "reference registry");
}

std::string CRWSelectorTargets::ClusterKey() const {
    // Must give the same text as CRWSelectorTarget::ClusterID, for instance "F7,135" for a
    // selector "F7"; otherwise added targets would land in a cluster this list does not read.
    return selectorID_ + "," + std::to_string(CRWSelectorTarget::kProperty);
}

// Copies the cluster's 1-based items into a vector of its own, so a caller can remove references
// from the registry while it still works through the result.
std::vector<std::shared_ptr<IRWReference>> CRWSelectorTargets::References() const {
    const auto cluster = Registry().GetCluster(ClusterKey());
    std::vector<std::shared_ptr<IRWReference>> references;
    const int32_t count = cluster ? cluster->Count() : 0;
    references.reserve(static_cast<std::size_t>(count));
    for (int32_t position = 1; position <= count; ++position) references.push_back(cluster->Item(position));
    return references;
}

// The dropped references leave from the last to the first, so the places still to visit stay.
std::vector<std::string> CRWSelectorTargets::KeepOnly(const std::function<bool(const IRWReference&)>& keep) {
    // All decisions are made on a snapshot before anything is removed, and `keep` is called
    // exactly once per reference in cluster order, which ChangeActionType relies on. With A, B, C,
    // D and B and D to go, droppedAt is {2, 4}: place 4 is removed, then place 2. Removing 2 first
    // would move D to place 3. The answer is still in target order, B then D. Undo records and
    // notifications are left to the caller.
    const auto references = References();
    std::vector<int32_t> droppedAt;
    std::vector<std::string> dropped;
    for (std::size_t at = 0; at < references.size(); ++at) {
        if (keep(*references[at])) continue;
        droppedAt.push_back(static_cast<int32_t>(at + 1));
        dropped.push_back(references[at]->TargetObjectID());
    }
    auto& registry = Registry();
    const std::string key = ClusterKey();
    for (auto position = droppedAt.rbegin(); position != droppedAt.rend(); ++position) registry.RemoveAt(key, *position);
    return dropped;
}

// The registry knows the ID (a removed field's node is gone) before its object is asked for, so
// a missing field is no reported failure.
std::shared_ptr<IRWField> CRWSelectorTargets::FieldOf(const IRWReference& target) const {
    const std::string id = target.TargetObjectID();
    // A target read from the definition has no ID until the load resolves it, so an empty ID means
    // no field yet. Testing document_ directly gives null here where Document() would raise.
    if (id.empty() || !document_) return nullptr;
    return TrapSilently(std::shared_ptr<IRWField>(), [&] {
        CRWStorage& storage = *RWRequire(document_->Storage(), "registry");
        storage.GetParentID(id);
        return QueryInterfaceByClass<IRWField>(storage.GetObject(id));
    });
}

std::string CRWSelectorTargets::JoinFields(const std::function<std::string(IRWField&)>& member,
                                           const char* separator) const {
    std::string joined;
    for (const auto& reference : References()) {
        const auto field = FieldOf(*reference);
        if (!field) continue;
        // The test is on the text so far, not on the position, so a target passed over leaves no
        // stray separator. For the same reason a first field with an empty name is followed by
        // none.
        if (!joined.empty()) joined += separator;
        joined += member(*field);
    }
    return joined;
}

void CRWSelectorTargets::Notify(ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Observers learn that property 135 of the selector changed, not which target came or went.
    RWRequire(Document().Observers(), "observers")
        ->OnChangeFieldProp(CRWSelectorTarget::kProperty, selectorID_, errorInfo, status);
}

void CRWSelectorTargets::Dropped(const std::vector<std::string>& targetIDs, ErrorInfoPtr& errorInfo,
                                 RWStatus& status) {
    // Set first because Notify, which otherwise supplies the status, is not reached when nothing
    // was dropped.
    status = RWStatus::Done;
    if (targetIDs.empty()) return;
    for (const auto& id : targetIDs) UndoLog().LogCmdRemoveTarget(selectorID_, id);
    Notify(errorInfo, status);
}

// ---- Readers ----

int32_t CRWSelectorTargets::Count() {
    return ReportAndSwallow(kClass, "Count", int32_t{0}, [&] {
        // Counts references rather than found fields, so the result can be larger than the number
        // of names GetFieldNames joins.
        const auto cluster = Registry().GetCluster(ClusterKey());
        return cluster ? cluster->Count() : 0;
    });
}

std::shared_ptr<CRWSelectorTarget> CRWSelectorTargets::Item(int32_t position) {
    return ReportAndSwallow(kClass, "Item", std::shared_ptr<CRWSelectorTarget>(), [&] {
        const auto cluster = Registry().GetCluster(ClusterKey());
        if (!cluster) throw RWError(errors::SubscriptOutOfRange, "Subscript out of range");
        return std::dynamic_pointer_cast<CRWSelectorTarget>(cluster->Item(position));
    });
}

bool CRWSelectorTargets::Exists(const std::string& targetID) {
    return TrapSilently(false, [&] { return Registry().IsKeyed(ClusterKey(), targetID); });
}

std::string CRWSelectorTargets::Text() { return GetFieldNames(); }

std::string CRWSelectorTargets::GetFieldIDs() {
    return JoinFields([](IRWField& field) { return field.ID(); }, ",");
}

std::string CRWSelectorTargets::GetFieldNames() {
    return JoinFields([](IRWField& field) { return field.Name(); }, ", ");
}

void CRWSelectorTargets::GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    status = Trapped(kClass, "GetIterator", errorInfo, [&] {
        // The iterator walks a new collection filled now, so targets added or removed later do not
        // show up in it.
        auto fields = std::make_shared<CRWFieldsCollection>();
        RWStatus done = RWStatus::Failed;
        fields->Initialize(Document().shared_from_this(), errorInfo, done);
        for (const auto& reference : References()) {
            // Tested at the top of the loop so that it covers Initialize as well as the previous
            // Add; the test after the loop catches a failure of the last Add. `iterator` is
            // assigned only on full success.
            if (done == RWStatus::Failed) return done;
            if (FieldOf(*reference)) fields->Add(reference->TargetObjectID(), errorInfo, done);
        }
        if (done == RWStatus::Failed) return done;
        auto made = std::make_shared<CRWFieldsCollectionIterator>();
        made->Initialize(fields, errorInfo, done);
        if (done == RWStatus::Done) iterator = made;
        return done;
    });
}

// ---- Changes ----

void CRWSelectorTargets::Add(const std::string& targetID, bool logUndo, ErrorInfoPtr& errorInfo,
                             RWStatus& status) {
    RunTraced(kClass, "Add", errorInfo, status, [&] {
        // A target without an ID would stand for a definition node no field has.
        if (targetID.empty()) throw RWError(errors::InvalidProcedureCall, "A selector target needs an ID");
        auto target = std::make_shared<CRWSelectorTarget>();
        RWStatus made = RWStatus::Failed;
        target->ConstructFromTargetID(Document(), selectorID_, targetID, errorInfo, made);
        if (made == RWStatus::Failed) return made;
        // Registering comes before the undo record and the notification, so a target refused here
        // leaves neither behind.
        Registry().Add(target);
        if (logUndo) UndoLog().LogCmdAddTarget(selectorID_, targetID);
        RWStatus notified = RWStatus::Failed;
        Notify(errorInfo, notified);
        return notified;
    });
}

void CRWSelectorTargets::Remove(const std::string& targetID, bool logUndo, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    RunTraced(kClass, "Remove", errorInfo, status, [&] {
        // A false answer means nothing was removed, and the raise then skips both the undo record
        // and the notification.
        if (!Registry().RemoveKeyed(ClusterKey(), targetID))
            throw RWError(errors::InvalidProcedureCall, "'" + targetID + "' is no target of the selector");
        if (logUndo) UndoLog().LogCmdRemoveTarget(selectorID_, targetID);
        RWStatus notified = RWStatus::Failed;
        Notify(errorInfo, notified);
        return notified;
    });
}

void CRWSelectorTargets::SetTargets(const std::vector<std::string>& targetIDs, ErrorInfoPtr& errorInfo,
                                    RWStatus& status) {
    RunTraced(kClass, "SetTargets", errorInfo, status, [&] {
        // The whole list is checked before the first change, so a bad entry at its end still
        // leaves the targets as they were. Folding makes "f1" and "F1" count as a repeat.
        IDSet wanted;
        for (const auto& id : targetIDs) {
            if (id.empty()) throw RWError(errors::InvalidProcedureCall, "A selector target needs an ID");
            if (!wanted.insert(FoldAscii(id)).second) throw RWError(errors::DuplicateKey, "'" + id + "' is listed twice");
        }
        // A target whose field cannot be found is no one's to drop here; the save leaves it out.
        const auto removed = KeepOnly([&](const IRWReference& target) {
            return Contains(wanted, target.TargetObjectID()) || !FieldOf(target);
        });
        RWStatus done = RWStatus::Done;
        // KeepOnly has already taken out all of these, so an observer reading the list at the
        // first notification sees the fully reduced one.
        for (const auto& id : removed) {
            UndoLog().LogCmdRemoveTarget(selectorID_, id);
            Notify(errorInfo, done);
            if (done == RWStatus::Failed) return done;
        }
        // Read again after the removals. Targets that stay are not moved: with A, B, C and a
        // request for D, A, first B and C leave and then D joins behind A, giving A, D. Unresolved
        // targets put an empty ID in this set, which matches nothing because empty requests were
        // refused above.
        IDSet current;
        for (const auto& target : References()) current.insert(FoldAscii(target->TargetObjectID()));
        bool added = false;
        for (const auto& id : targetIDs) {
            if (Contains(current, id)) continue;
            Add(id, true, errorInfo, done);
            // Leaves the loop instead of returning, so the closing notification still goes out for
            // whatever did change.
            if (done == RWStatus::Failed) break;
            added = true;
        }
        if (removed.empty() && !added) return done;
        RWStatus notified = RWStatus::Failed;
        ErrorInfoPtr summaryError;
        // After a failed Add, `errorInfo` already describes that failure, so the closing
        // notification writes to a throwaway and its own status is ignored.
        Notify(done == RWStatus::Failed ? summaryError : errorInfo, notified);
        return done == RWStatus::Failed ? done : notified;
    });
}

void CRWSelectorTargets::Clear(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Clear", errorInfo, status, [&] {
        RWStatus cleared = RWStatus::Failed;
        // Goes through SetTargets, so each removal is logged, and targets whose field cannot be
        // found stay in the cluster.
        SetTargets({}, errorInfo, cleared);
        return cleared;
    });
}

// The previous type is not used. The test reads the selector's current action type, so the
// selector must already hold the new one when this is called.
void CRWSelectorTargets::ChangeActionType(int32_t, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ChangeActionType", errorInfo, status, [&] {
        if (Selector().SelectorActionType() != kSwitchPanelStacks) return RWStatus::Done;
        // Only panel stacks can be switched, and only one of them.
        std::vector<bool> stacks;
        // Builds one flag per reference, in cluster order; a target whose field cannot be found
        // counts as no panel stack.
        for (const auto& target : References()) {
            const auto field = FieldOf(*target);
            stacks.push_back(field && field->FieldType() == RWFieldType::PanelStack);
        }
        const bool single = std::count(stacks.begin(), stacks.end(), true) == 1;
        std::size_t at = 0;
        // `at` keeps step with KeepOnly's walk. A grid and one stack leave just the stack, while
        // two stacks, or none, leave no target at all. When `single` is false the flags are not
        // read, so `at` need not advance.
        const auto dropped = KeepOnly([&](const IRWReference&) { return single && stacks[at++]; });
        RWStatus done = RWStatus::Failed;
        Dropped(dropped, errorInfo, done);
        return done;
    });
}

void CRWSelectorTargets::Terminate(TerminateMode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        // KeepOnly would raise without a registry, so a list that was never constructed, or is
        // already terminated, skips the dropping.
        if (!document_ || !document_->References()) return 0;
        const auto dropped = KeepOnly([](const IRWReference&) { return false; });
        if (!document_->Observers()) return 0;
        // Sends one notification per dropped target and writes no undo records. A failed status is
        // ignored, so the remaining notifications still go out.
        for (std::size_t at = 0; at < dropped.size(); ++at) {
            ErrorInfoPtr ignored;
            RWStatus notified = RWStatus::Failed;
            Notify(ignored, notified);
        }
        return 0;
    });
    // Done outside the trapped block, so the pointers are cleared even when dropping the targets
    // failed.
    document_ = nullptr;
    selector_ = nullptr;
    EndLifetime();
}

// ---- Definition load ----

void CRWSelectorTargets::Load(const std::shared_ptr<ISelectorTargetDefinition>& definition, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        const auto& targets = *RWRequire(std::shared_ptr<ISelectorTargetDefinition>(definition), "target definition");
        for (int32_t position = 1; position <= targets.TargetCount(); ++position) {
            auto target = std::make_shared<CRWSelectorTarget>();
            RWStatus made = RWStatus::Failed;
            target->ConstructFromNodeKey(Document(), selectorID_, targets.TargetKey(position),
                                         errorInfo, made);
            if (made == RWStatus::Failed) return made;
            // Goes to the registry directly rather than through Add, which needs a field ID; these
            // targets have only a node key so far. No undo record or notification is made.
            Registry().Add(target);
        }
        return RWStatus::Done;
    });
}

// ---- XML ----

void CRWSelectorTargets::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "SaveToXML", errorInfo, [&] {
        RWStatus written = RWStatus::Failed;
        // The element is written even without targets, because LoadFromXML fails when there is no
        // "eSTs". After a failed append the closing tag is left out.
        buffer.Append("<eSTs>", errorInfo, written);
        for (const auto& reference : References()) {
            if (written == RWStatus::Failed) return written;
            RWRequire(std::dynamic_pointer_cast<CRWSelectorTarget>(reference), "selector target")
                ->SaveToXML(buffer, errorInfo, written);
        }
        if (written == RWStatus::Done) buffer.Append("</eSTs>", errorInfo, written);
        return written;
    });
}

void CRWSelectorTargets::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "LoadFromXML", errorInfo, [&] {
        const XMLDOMElement list = element.FirstElementByTagName("eSTs");
        if (list.IsNull()) throw RWError(errors::InvalidProcedureCall, "The selector's element holds no eSTs");
        CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
        for (auto child = list.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            if (!child.IsElement() || child.NodeName() != "eST") continue;
            const auto id = child.AsElement().GetAttribute("aTID");
            // An entry without an ID, or naming no object of this document, is skipped without
            // failing the load.
            if (!id || !IsObject(storage, *id)) continue;
            RWStatus added = RWStatus::Failed;
            // No undo record is written, but each target added is still notified.
            Add(*id, false, errorInfo, added);
            if (added == RWStatus::Failed) return added;
        }
        return RWStatus::Done;
    });
}

// ---- Host face ----

std::shared_ptr<IZEPRWSelectorTargets> CRWSelectorTargets::Face() {
    // The list holds its face weakly and hands the face weak pointers in turn, so neither keeps
    // the other alive. Once the host lets go of it, the next call makes a new one.
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWSelectorTargetsFace>(Document().weak_from_this(), weak_from_this());
        face_ = face;
    }
    return face;
}

// ---- The field store's hooks ----

namespace {

CRWSelectorTargets& TargetsOf(IRWObject& object) {
    auto* selector = dynamic_cast<IRWFieldSelector*>(&object);
    if (!selector) throw RWError(errors::TypeMismatch, "'" + object.ID() + "' is no selector");
    return *RWRequire(selector->SelectorTargets(), "selector targets");
}

// Runs `call` on the selector's list under one trap, so an object that is no selector ends as a
// failed status. `done` starts as Failed, so a call that never sets it counts as a failure.
template <class Call>
void OnTargets(const char* procedure, IRWObject& selector, ErrorInfoPtr& errorInfo, RWStatus& status, Call&& call) {
    status = Trapped(kClass, procedure, errorInfo, [&] {
        RWStatus done = RWStatus::Failed;
        call(TargetsOf(selector), done);
        return done;
    });
}

}  // namespace

void WriteSelectorTargetsXML(IRWObject& selector, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                             RWStatus& status) {
    OnTargets("SaveToXML", selector, errorInfo, status,
              [&](CRWSelectorTargets& targets, RWStatus& done) { targets.SaveToXML(buffer, errorInfo, done); });
}

void ReadSelectorTargetsXML(IRWObject& selector, int32_t, const XMLDOMElement& element, int32_t, int32_t,
                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    OnTargets("LoadFromXML", selector, errorInfo, status,
              [&](CRWSelectorTargets& targets, RWStatus& done) { targets.LoadFromXML(element, errorInfo, done); });
}

void AddRestoredSelectorTarget(IRWObject& selector, const std::string& targetID, ErrorInfoPtr& errorInfo,
                               RWStatus& status) {
    // Passes false for the undo flag, so bringing a target back does not itself become a new undo
    // record.
    OnTargets("Add", selector, errorInfo, status,
              [&](CRWSelectorTargets& targets, RWStatus& done) { targets.Add(targetID, false, errorInfo, done); });
}

}  // namespace rw
