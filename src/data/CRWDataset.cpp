/*
 * Loads the working-set objects of one report and answers lookups by ID, alias and type from that
 * copy. Initialize keeps the document and the report, sets up the derived metrics, then has
 * LoadDatasetObjects fill records_, units_ and positions_, which belong together because
 * positions_ holds indices into the other two. Exists and GetAlias turn to the definition's
 * derived metrics when the records have no match. Template objects and alias counts are gathered
 * at the first request and kept. Terminate lets go of the document, after which members that need
 * it raise.
 */
#include "data/CRWDataset.h"

#include "core/CRWDocument.h"
#include "core/CRWStringConcatenator.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "core/HostFaces.h"
#include "core/RWXMLElementStage.h"
#include "core/RWXMLWriter.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDerivedMetrics.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDataset";

// Working-set objects of this type are no records; of the next, no units.
constexpr int32_t kSkippedObjectType = 10;
constexpr int32_t kNoUnitObjectType = 14;

// The units of a report's template that the object lookup considers, and the server object type
// each stands for. The metrics unit lists its metrics; the others name one object.
struct TemplateUnitRow {
    int32_t unitType;
    int32_t objectType;
};
constexpr TemplateUnitRow kTemplateUnits[] = {
    {1, server::kTypeAttribute},
    {4, server::kTypeCustomGroup},
    {5, server::kTypeConsolidation},
    {3, server::kTypeMetric},
};
constexpr int32_t kMetricsUnit = 3;

// The type in front keeps objects of different types apart even when they share an ID: type 4 with
// ID "A1" gives "4:A1".
std::string TemplateKey(int32_t objectType, const std::string& id) {
    return std::to_string(objectType) + ':' + id;
}

// Raises with the same name in both cases: when the object is null and when it does not offer the
// interface.
template <class Face>
std::shared_ptr<Face> Require(const UnknownPtr& object, const char* what) {
    return RWRequire(QueryInterface<Face>(RWRequire(object, what)), what);
}

}  // namespace

// Raises a missing-object error instead of dereferencing null, which is what callers meet after
// Terminate.
CRWDocument& CRWDataset::Document() const {
    if (!document_) throw RWError::MissingObject("document");
    return *document_;
}

void CRWDataset::Initialize(CRWDocument& document, const std::shared_ptr<IDatasetDefinition>& entry,
                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        object_ = RWRequire(RWRequire(entry, "dataset entry")->Report(), "dataset report");
        id_ = object_->ID();
        name_ = object_->Name();
        derivedMetrics_ = std::make_shared<CRWDerivedMetrics>();
        RWStatus step = RWStatus::Failed;
        // The derived metrics are handed this dataset before its objects are loaded, so during
        // this call the records are not there to be looked up.
        derivedMetrics_->Initialize(document, *this, errorInfo, step);
        // The objects are loaded only after a Done; another status is returned as it came.
        if (step == RWStatus::Done) LoadDatasetObjects(errorInfo, step);
        return step;
    });
}

void CRWDataset::LoadDatasetObjects(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadDatasetObjects", errorInfo, status, [&] {
        // Cleared before the instance is asked for, so a reload never appends to old entries, and
        // a load that fails at the instance or the working set leaves the lists empty. The alias
        // counts are derived from the records and have to be dropped with them.
        records_.clear();
        positions_.clear();
        units_.clear();
        metricAliases_.clear();
        metricAliasesCounted_ = false;
        const auto instance = RWRequire(RWRequire(Document().VKBDocumentInstance(), "document instance")->ReportInstance(id_),
                                        "report instance");
        const auto workingSet = Require<IWorkingSet>(instance->Workingset(), "working set");
        const auto objects = RWRequire(workingSet->ObjectList(0, nullptr), "working-set objects");
        const int32_t count = objects->Count();
        records_.reserve(static_cast<std::size_t>(count));
        positions_.reserve(static_cast<std::size_t>(count));
        for (int32_t position = 1; position <= count; ++position) {
            auto object = RWRequire(objects->Item(Variant(position)), "working-set object");
            const int32_t type = object->Type();
            if (type == kSkippedObjectType) continue;
            // records_.size() is the index the record gets when it is pushed below. With objects
            // A, one of the skipped type, and B, A gets 0 and B gets 1, which is why the skip
            // comes first. For an ID seen before, try_emplace keeps the old entry: the later
            // object still gets a record, but FindRecord goes on answering the first.
            auto& at = positions_.try_emplace(object->ID(), Positions{records_.size(), kNone}).first->second;
            if (type != kNoUnitObjectType && !IsEmbedded(object)) {
                // The first unit with an ID wins. An ID whose first object was no unit can still
                // get one from a later object, so record and unit of one ID may be different
                // objects.
                if (at.unit == kNone) at.unit = units_.size();
                units_.push_back(object);
            }
            // The alias is asked for first because the next line moves the object away.
            std::string alias = workingSet->Alias(object);
            records_.push_back({std::move(object), std::move(alias)});
        }
        return RWStatus::Done;
    });
}

// Searches the document definition afresh on each call and compares report IDs. Entries without a
// report are passed over; null means that no entry matches.
std::shared_ptr<IDatasetDefinition> CRWDataset::DatasetDefinition() {
    const auto definition = RWRequire(Document().VKBDocumentDefinition(), "document definition");
    const auto entries = RWRequire(definition->Datasets(), "dataset list");
    const int32_t count = entries->Count();
    for (int32_t position = 1; position <= count; ++position) {
        auto entry = entries->Item(position);
        if (entry && entry->Report() && entry->Report()->ID() == id_) return entry;
    }
    return nullptr;
}

// The pointer leads into records_, so it holds only until the next LoadDatasetObjects.
const DatasetObjectRecord* CRWDataset::FindRecord(const std::string& id) const {
    const auto found = positions_.find(id);
    return found == positions_.end() ? nullptr : &records_[found->second.record];
}

// Answers null when no derived metric has the ID, but raises when the dataset has no entry in the
// definition. Through Exists, that becomes a reported failure and false.
std::shared_ptr<IServerObject> CRWDataset::FindDerivedMetric(const std::string& id) {
    for (const auto& unit : RWRequire(DatasetDefinition(), "dataset definition")->DerivedMetrics()) {
        auto metric = RWRequire(unit, "derived metric")->Object();
        if (metric && metric->ID() == id) return metric;
    }
    return nullptr;
}

bool CRWDataset::Exists(const std::shared_ptr<IServerObject>& object) {
    return TracedReportAndSwallow(kClass, "Exists", false, [&] {
        const std::string id = RWRequire(object, "server object")->ID();
        return FindRecord(id) != nullptr || FindDerivedMetric(id) != nullptr;
    });
}

std::string CRWDataset::GetAlias(const std::shared_ptr<IServerObject>& object) {
    return TracedReportAndSwallow(kClass, "GetAlias", std::string(), [&] {
        const std::string id = RWRequire(object, "server object")->ID();
        // The working set's alias comes first. A derived metric found only in the definition
        // answers its name, and an unknown object answers an empty text.
        if (const DatasetObjectRecord* record = FindRecord(id)) return record->Alias;
        const auto metric = FindDerivedMetric(id);
        return metric ? metric->Name() : std::string();
    });
}

std::shared_ptr<IReportInstance> CRWDataset::GetReportInstance() {
    return TracedReportAndSwallow(kClass, "GetReportInstance", std::shared_ptr<IReportInstance>(), [&] {
        return RWRequire(Document().VKBDocumentInstance(), "document instance")->ReportInstance(id_);
    });
}

std::shared_ptr<IServerObject> CRWDataset::GetUnit(const std::string& id) {
    return TracedReportAndSwallow(kClass, "GetUnit", std::shared_ptr<IServerObject>(), [&] {
        const auto found = positions_.find(id);
        // An object that is known but is no unit answers null just like an unknown ID, and neither
        // is reported.
        if (found == positions_.end() || found->second.unit == kNone) return std::shared_ptr<IServerObject>();
        return units_[found->second.unit];
    });
}

std::shared_ptr<IServerObjectList> CRWDataset::GetWorkingSetUnits() {
    std::shared_ptr<IServerObjectList> list;
    return TracedReportAndSwallow(kClass, "GetWorkingSetUnits", list, [&] {
        list = CreateComponent<IServerObjectList>(clsid::ServerObjectList);
        // Units sharing an ID are all added, whereas GetUnit answers just the first of them.
        for (const auto& unit : units_) list->Add(unit);
        return list;
    });
}

// Reads the whole template at the first call and answers later ones from the map. Nothing is
// trapped here, so a failure passes on to the caller.
std::shared_ptr<IServerObject> CRWDataset::GetVKBObjectFromTemplate(const std::string& objectId,
                                                                    int32_t objectType) {
    if (!templateRead_) {
        const auto handle = Require<IDataSourceHandle>(object_, "dataset report");
        std::unordered_map<std::string, std::shared_ptr<IServerObject>> objects;
        bool metricsRead = false;
        for (const auto& unit : RWRequire(handle->Template(), "template")->Units()) {
            const int32_t unitType = RWRequire(unit, "template unit")->UnitType();
            for (const TemplateUnitRow& row : kTemplateUnits) {
                if (row.unitType != unitType) continue;
                if (unitType == kMetricsUnit) {
                    // Only the first metrics unit is looked at.
                    if (metricsRead) break;
                    metricsRead = true;
                    for (const auto& metric : Require<ITemplateMetricsUnit>(unit->Details(), "metrics unit")->TemplateMetrics()) {
                        // emplace leaves an existing entry alone, so the first object under a type
                        // and ID is the one kept.
                        objects.emplace(TemplateKey(row.objectType, RWRequire(metric, "template metric")->ID()), metric);
                    }
                    // This leaves only the loop over the rows; the walk goes on with the next
                    // template unit.
                    break;
                }
                std::shared_ptr<IServerObject> object;
                ErrorInfoPtr errorInfo;
                // Only a Failed status raises. A unit that gives no object without failing is left
                // out of the map.
                if (RWGetObjectFromTemplateUnit(unit, object, errorInfo) == RWStatus::Failed) RWRaiseError(errorInfo);
                if (object) objects.emplace(TemplateKey(row.objectType, object->ID()), object);
                break;
            }
        }
        // Both members are set only after the walk has finished, so a read that raised halfway
        // leaves no partial map and the next call starts over.
        templateObjects_ = std::move(objects);
        templateRead_ = true;
    }
    const auto found = templateObjects_.find(TemplateKey(objectType, objectId));
    return found == templateObjects_.end() ? nullptr : found->second;
}

// Aliases are counted without regard to ASCII case: metrics called "Sales" and "SALES" make 2 for
// either spelling. Only metrics among the loaded records count, and an alias that none of them has
// gives 0.
int32_t CRWDataset::CountMetricsWithAlias(const std::string& alias) const {
    if (!metricAliasesCounted_) {
        std::unordered_map<std::string, int32_t> counted;  // kept only once complete
        for (const DatasetObjectRecord& record : records_) {
            if (record.Object->Type() == server::kTypeMetric) ++counted[FoldAscii(record.Alias)];
        }
        metricAliases_ = std::move(counted);
        metricAliasesCounted_ = true;
    }
    const auto found = metricAliases_.find(FoldAscii(alias));
    return found == metricAliases_.end() ? 0 : found->second;
}

void CRWDataset::Save(const std::shared_ptr<IDatasetDefinition>&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] { return RWStatus::Done; });
}

void CRWDataset::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] { return AppendXML(buffer, errorInfo); });
}

// Does the same work as SaveToXML but answers the status directly. Errors are trapped under the
// name SaveToXML on both ways.
RWStatus CRWDataset::SaveToXMLInWalk(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "SaveToXML", errorInfo, [&] { return AppendXML(buffer, errorInfo); });
}

RWStatus CRWDataset::AppendXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) {
    // The dataset's ID is its report's (a server object's ID never changes): written from the
    // dataset's own copy, the report is not touched for it.
    RWRequire(object_, "dataset report");
    RWXMLWriter writer(buffer, errorInfo);
    // The element reaches the buffer in one piece.
    RWXMLElementStage stage(writer);
    stage.Text("<eDS").Attribute("aID", id_).Attribute("aOID", id_);
    // A join behaviour of 1 is left out, so an element without aJB stands for 1.
    if (JoinBehavior() != 1) stage.Attribute("aJB", JoinBehavior());
    return stage.Text("/>").Flush();
}

// The derived metrics go first, while the document pointer is still set, because they were
// initialized with the document and this dataset. The pointer may be null when Initialize stopped
// early. The loaded records and units are not cleared here.
void CRWDataset::Terminate(TerminateMode) {
    if (derivedMetrics_) derivedMetrics_->Terminate();
    derivedMetrics_.reset();
    document_ = nullptr;
    object_.reset();
    EndLifetime();
}

// Asks for the document even when a face already exists, so after Terminate this raises.
std::shared_ptr<CRWDatasetFace> CRWDataset::Face() {
    return RWHandOutFace(face_, Document().weak_from_this(), weak_from_this());
}

UnknownPtr CRWDataset::HostFace() { return Face(); }

}  // namespace rw
