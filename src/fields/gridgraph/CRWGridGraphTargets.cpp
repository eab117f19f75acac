/*
 * Keeps, for each unit of a grid/graph used as a selector, the fields it acts on and two flags.
 * The flags live in two maps here and the fields in the document's reference registry, both under
 * the key made of grid/graph ID and unit. LoadTargets fills both from the template node's control
 * definitions, the host reads and changes them through the getters and setters, and SaveTargets
 * writes them back as controls. After Terminate, work that needs the document raises until
 * Construct is called again.
 */
#include "fields/gridgraph/CRWGridGraphTargets.h"

#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionFace.h"
#include "fields/IRWField.h"
#include "fields/gridgraph/CRWGridGraphTarget.h"
#include "fields/gridgraph/CRWReferences.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWGridGraphTargets";

// Template unit kinds the targets are kept for, and the group-by code of each.
constexpr int32_t kAttributeUnit = 1;
constexpr int32_t kMetricsUnit = 3;
constexpr int32_t kCustomGroupUnit = 4;
constexpr int32_t kConsolidationUnit = 5;
constexpr int32_t kGroupByObject = 1;
constexpr int32_t kGroupByMetrics = 2;
// Loading takes mode 3 as on and any other as off, and saving writes 3 or 2. A definition with
// some third mode is therefore saved with 2.
constexpr int32_t kUseDesiredElement = 3;
constexpr int32_t kIgnoreDesiredElement = 2;

bool KeepsTargets(int32_t kind) {
    return kind == kAttributeUnit || kind == kMetricsUnit || kind == kCustomGroupUnit || kind == kConsolidationUnit;
}

// Makes an exception of a failed status, which ends SaveTargets at once. Nothing in that method
// takes back edits made before the failure.
void RaiseIfFailed(RWStatus status, const ErrorInfoPtr& errorInfo) {
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
}

}  // namespace

void CRWGridGraphTargets::Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        // The document is held by plain address and not owned. Clearing the maps makes a repeated
        // Construct start without old flags.
        document_ = &document;
        showAll_.clear();
        useDesiredElement_.clear();
        return RWStatus::Done;
    });
}

// The mode makes no difference. Only this object's own state is dropped; the clusters in the
// reference registry are not touched.
void CRWGridGraphTargets::Terminate(TerminateMode) {
    TracedSilently(kClass, "Terminate", 0, [&] {
        document_ = nullptr;
        showAll_.clear();
        useDesiredElement_.clear();
        return 0;
    });
}

// An empty unit and the metrics unit share one key: "G1" with "" gives "G1,Metrics". Case is kept
// here, so code that writes to the flag maps has to fold the key first, while the registry is
// given it unfolded.
std::string CRWGridGraphTargets::Key(const std::string& gridGraphID, const std::string& unit) {
    return gridGraphID + "," + (unit.empty() ? std::string(CRWGridGraphTarget::kMetrics) : unit);
}

// Folds the key itself, so callers pass it as Key() returns it. A unit without an entry reads as
// false, and looking it up does not create one.
bool CRWGridGraphTargets::Setting(const Settings& settings, const std::string& key) {
    const auto found = settings.find(FoldAscii(key));
    return found != settings.end() && found->second;
}

CRWDocument& CRWGridGraphTargets::Document() const {
    if (!document_) throw RWError::MissingObject("document");
    return *document_;
}

CRWReferences& CRWGridGraphTargets::References() const {
    return *RWRequire(QueryInterface<CRWReferences>(Document().References()), "reference registry");
}

// Each control definition yields one entry in either map and one reference per target key. The
// references carry the same unit as the flags, which is what lets both be found again under one
// key.
void CRWGridGraphTargets::LoadTargets(const std::string& gridGraphID,
                                      const std::shared_ptr<IDefinitionNode>& templateNode, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    RunTraced(kClass, "LoadTargets", errorInfo, status, [&] {
        // A node that keeps no control definitions has no targets.
        const auto definitions = QueryInterface<ITemplateControlDefinitions>(RWRequire(templateNode, "template node"));
        const int32_t count = definitions ? definitions->ControlDefinitionCount() : 0;
        for (int32_t position = 1; position <= count; ++position) {
            const auto definition = RWRequire(definitions->ControlDefinition(position), "control definition");
            const auto unitObject = definition->Unit();
            // A definition without a unit object is the one for the metrics.
            const std::string unit = unitObject ? unitObject->ID() : CRWGridGraphTarget::kMetrics;
            const std::string key = FoldAscii(Key(gridGraphID, unit));
            // Both maps are checked because a setter may have filled just one of them. A second
            // load of the same grid/graph, a second definition for one unit, or a flag set before
            // the load all raise here, before that unit's targets are added.
            if (showAll_.count(key) || useDesiredElement_.count(key)) {
                throw RWError(errors::DuplicateKey, "The targets of " + Key(gridGraphID, unit) + " are loaded already");
            }
            showAll_.emplace(key, definition->ShowAll());
            useDesiredElement_.emplace(key, definition->DesiredElementMode() == kUseDesiredElement);
            for (int32_t at = 1; at <= definition->TargetCount(); ++at) {
                auto target = std::make_shared<CRWGridGraphTarget>();
                RWStatus made = RWStatus::Failed;
                target->ConstructByNodeKey(Document(), gridGraphID, unit, definition->TargetKey(at), errorInfo, made);
                // A key that leads to no node is not a failure: the target is still added, without
                // an ID, and FinalizeLoad can fill that in later.
                if (made == RWStatus::Failed) return RWStatus::Failed;
                References().Add(target);
            }
        }
        return RWStatus::Done;
    });
}

// Goes by the units the template has now, not by the clusters, so targets kept for a unit that has
// left the template are not written. Each unit with targets gets one control: its fields are
// resolved, each is given a group-by section for the unit, the control is added with the keys of
// those sections, and the flags are set on it last.
void CRWGridGraphTargets::SaveTargets(const std::string& gridGraphID,
                                      const std::shared_ptr<IDefinitionNode>& templateNode) {
    CRWDocument& document = Document();
    const auto shown = RWRequire(QueryInterface<ITemplateNode>(templateNode), "template node")->Template();
    const auto units = QueryInterface<IReportTemplate>(shown);
    if (!units) return;  // a template the server cannot list has no units to act on
    CRWReferences& references = References();
    CRWStorage& storage = *RWRequire(document.Storage(), "registry");
    CRWDocumentManipulator& manipulator = *RWRequire(document.DocumentManipulator(false), "manipulator");
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    for (const auto& unit : units->Units()) {
        const int32_t kind = RWRequire(unit, "template unit")->UnitType();
        if (!KeepsTargets(kind)) continue;
        const bool metrics = kind == kMetricsUnit;
        std::shared_ptr<IServerObject> object;
        // For the metrics `object` stays null, and the group-by code alone tells the calls below
        // what is meant.
        if (!metrics) RaiseIfFailed(RWGetObjectFromTemplateUnit(unit, object, errorInfo), errorInfo);
        const std::string key =
            Key(gridGraphID, metrics ? std::string(CRWGridGraphTarget::kMetrics) : RWRequire(object, "unit object")->ID());
        const auto cluster = references.GetCluster(key);
        // A unit without targets gets no control, so flags set for it are not saved.
        if (!cluster || cluster->Count() == 0) continue;
        const int32_t code = metrics ? kGroupByMetrics : kGroupByObject;
        std::vector<Variant> nodeKeys;
        for (int32_t position = 1; position <= cluster->Count(); ++position) {
            // The registry is asked only when there is an ID, since a target the load could not
            // resolve has none. Such a target is skipped, as is one whose ID no longer leads to a
            // field.
            const std::string targetID = cluster->Item(position)->TargetObjectID();
            const auto field =
                targetID.empty() ? nullptr : QueryInterface<IRWField>(storage.GetObject(targetID));
            if (!field) continue;
            std::shared_ptr<IControlContainerNode> groupBy;
            // A section already there is used again, so a field that has one for this unit does
            // not get a second. Either way `groupBy` holds the section afterwards.
            if (!RWDoesControlGroupByNodeExist(document, field->COMKey(), code, object, groupBy)) {
                UnknownPtr made;
                manipulator.ManipAddControlGroupBySection(field->COMKey(), code, object, made, errorInfo, status);
                RaiseIfFailed(status, errorInfo);
                groupBy = QueryInterface<IControlContainerNode>(made);
            }
            // The control names group-by sections, not the fields themselves. This matches
            // loading, where CRWGridGraphTarget climbs from such a section to the field's own
            // node.
            nodeKeys.emplace_back(RWRequire(QueryInterface<IDefinitionNode>(groupBy), "group-by node")->NodeKey());
        }
        // A unit whose targets all left the document acts on nothing: no control.
        if (nodeKeys.empty()) continue;
        std::string controlKey;
        manipulator.ManipAddControl(templateNode->NodeKey(), code, -1, object, Variant(std::move(nodeKeys)),
                                    metrics ? std::string() : object->Name(), controlKey, errorInfo, status);
        RaiseIfFailed(status, errorInfo);
        const auto controls =
            RWRequire(QueryInterface<ITemplateControlDefinitions>(templateNode), "template node's controls");
        // ManipAddControl hands back only a key, so the new control has to be searched for among
        // the definitions before its flags can be set. The walk goes from the last position down
        // to 1 and stops at the match; if no key matches, no flags are set.
        for (int32_t position = controls->ControlDefinitionCount(); position >= 1; --position) {
            const auto control = controls->ControlDefinition(position);
            if (control->Key() != controlKey) continue;
            control->SetShowAll(Setting(showAll_, key));
            control->SetDesiredElementMode(Setting(useDesiredElement_, key) ? kUseDesiredElement : kIgnoreDesiredElement);
            break;
        }
    }
}

bool CRWGridGraphTargets::GetShowAll(const std::string& gridGraphID, const std::string& unit) {
    Pass();
    return HostPlain([&] { return Setting(showAll_, Key(gridGraphID, unit)); });
}

bool CRWGridGraphTargets::GetUseDesiredElement(const std::string& gridGraphID, const std::string& unit) {
    Pass();
    return HostPlain([&] { return Setting(useDesiredElement_, Key(gridGraphID, unit)); });
}

void CRWGridGraphTargets::SetShowAll(const std::string& gridGraphID, const std::string& unit, bool value) {
    Pass();
    // Creates the entry when there is none, so a unit can carry a flag before it has any targets.
    HostPlain([&] { showAll_[FoldAscii(Key(gridGraphID, unit))] = value; });
}

void CRWGridGraphTargets::SetUseDesiredElement(const std::string& gridGraphID, const std::string& unit, bool value) {
    Pass();
    HostPlain([&] { useDesiredElement_[FoldAscii(Key(gridGraphID, unit))] = value; });
}

// The collection is built anew for each call. What the host adds to it or removes from it changes
// no target until it is passed to SetTargets.
std::shared_ptr<IZEPRWFieldsCollection> CRWGridGraphTargets::GetTargets(const std::string& gridGraphID,
                                                                      const std::string& unit) {
    Pass();
    return HostPlain([&] {
        auto collection = std::make_shared<CRWFieldsCollection>();
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            collection->Initialize(Document().shared_from_this(), errorInfo, status);
        });
        // Only targets the load resolved are fields the host can be handed.
        if (const auto cluster = References().GetCluster(Key(gridGraphID, unit))) {
            for (int32_t position = 1; position <= cluster->Count(); ++position) {
                const std::string id = cluster->Item(position)->TargetObjectID();
                // Two references of a unit may name the same field; the field is listed once.
                if (id.empty() || collection->Exists(id)) continue;
                HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { collection->Add(id, errorInfo, status); });
            }
        }
        return collection->Face();
    });
}

// Replaces the whole set of a unit: the old cluster goes first, then one reference is added per
// field still in the document. A null collection therefore just clears the targets. The two flags
// are left as they are.
void CRWGridGraphTargets::SetTargets(const std::string& gridGraphID, const std::string& unit,
                                     const std::shared_ptr<IZEPRWFieldsCollection>& fields) {
    Pass();
    HostPlain([&] {
        CRWDocument& document = Document();
        const auto face = std::dynamic_pointer_cast<CRWFieldsCollectionFace>(fields);
        // Null passes, but a collection of another class is refused. The test comes before the
        // cluster is removed, so a refused call leaves the old targets in place.
        if (fields && !face) throw RWError(errors::TypeMismatch, "The collection is not one of this library's");
        const auto collection = face ? face->Represented() : nullptr;
        CRWReferences& references = References();
        references.RemoveCluster(Key(gridGraphID, unit));
        if (!collection) return;
        CRWStorage& storage = *RWRequire(document.Storage(), "registry");
        for (int32_t position = 1; position <= collection->Count(); ++position) {
            const auto field = QueryInterface<IRWField>(storage.GetObject(collection->Item(position).ToString()));
            if (!field) continue;  // a field no longer in the document acts on nothing
            auto target = std::make_shared<CRWGridGraphTarget>();
            HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
                // Built from an ID, the target needs no node lookup and no later FinalizeLoad.
                target->ConstructByTargetID(document, gridGraphID, unit, field->ID(), errorInfo, status);
            });
            references.Add(target);
        }
    });
}

}  // namespace rw
