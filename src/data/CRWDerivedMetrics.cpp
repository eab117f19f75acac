/*
 * Serves the derived metrics of one dataset to the host. Reads go through Lookup, or a swallowing
 * trap, and take the metrics afresh from the dataset's definition entry, so no copy is kept here.
 * Edits go through Change: they gather a formula and a name, from the editor dialog or the summary
 * table, hand them to the document manipulator, and mark the document dirty once that reports
 * Done. The document and dataset are held weakly and locked at each use; the one other state used
 * here is the counter for proposed names.
 */
#include "data/CRWDerivedMetrics.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "core/CRWDocument.h"
#include "core/HostFaces.h"
#include "core/RWLifetime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "data/CRWDataset.h"
#include "platform/com/ServiceCall.h"
#include "tracking/RWHostEdit.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IDerivedMetricEditor.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDerivedMetrics";
constexpr int32_t kBaseNameMessage = 2286;
constexpr int32_t kSummaryNameMessage = 5461;
// Callers test for these two results alone; any other value from the editor counts as accepted.
constexpr int32_t kEditorCancelled = 2;
constexpr int32_t kEditorFailed = 3;

// The functions a summary metric can apply: the code the host passes, the name written into the
// formula and the resource of its caption.
struct SummaryFunction {
    int32_t code;
    const char* name;
    int32_t caption;
};

// The codes run 12 to 16 and then 29 to 34, so a row is found by its code and not by its place in
// the table.
constexpr SummaryFunction kSummaryFunctions[] = {
    {12, "Sum", 5473},     {13, "Count", 5465},  {14, "Avg", 5464},     {15, "Min", 5469},
    {16, "Max", 5467},     {29, "Product", 5471}, {30, "Median", 5468}, {31, "Mode", 5470},
    {32, "Stdev", 5472},   {33, "Var", 5474},    {34, "Geomean", 5466},
};

// Null for a code outside the table, which AddSummaryMetric answers with NotApplicable.
const SummaryFunction* FindSummaryFunction(int32_t code) {
    const auto found = std::find_if(std::begin(kSummaryFunctions), std::end(kSummaryFunctions),
                                    [&](const SummaryFunction& row) { return row.code == code; });
    return found == std::end(kSummaryFunctions) ? nullptr : found;
}

// Raises when the dataset has no definition, so callers can use the entry without a test.
std::shared_ptr<IDatasetDefinition> EntryOf(const std::shared_ptr<CRWDataset>& dataset) {
    return RWRequire(dataset->DatasetDefinition(), "dataset definition");
}

// Numbered("Profit", 2) gives "Profit (2)".
std::string Numbered(const std::string& base, int32_t counter) {
    return base + " (" + std::to_string(counter) + ")";
}

// Raises NotSupported for an object that offers no formula interface, and a separate error for a
// null metric.
std::string FormulaTextOf(const std::shared_ptr<IServerObject>& metric) {
    const auto formula = QueryInterface<IFormulaObject>(RWRequire(metric, "metric"));
    if (!formula) throw RWError(errors::NotSupported, "Object doesn't support this property or method: Text");
    return formula->FormulaText();
}

// A new metric made by the definition's object factory.
std::shared_ptr<IServerObject> NewMetric(CRWDocument& document) {
    const auto source = QueryInterface<IDefinitionSource>(RWRequire(document.VKBDocumentDefinition(), "document definition"));
    const auto definition = RWRequire(RWRequire(source, "definition source")->ServerObject(), "definition object");
    return RWRequire(RWRequire(definition->FormatFactory(), "object factory")->NewObject(server::kTypeMetric, nullptr),
                     "new metric");
}

}  // namespace

void CRWDerivedMetrics::Initialize(CRWDocument& document, CRWDataset& dataset, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        // Weak references, so this object keeps neither the document nor the dataset alive.
        document_ = document.weak_from_this();
        dataset_ = dataset.weak_from_this();
        return RWStatus::Done;
    });
}

void CRWDerivedMetrics::Terminate() {
    document_.reset();
    dataset_.reset();
}

std::shared_ptr<CRWDataset> CRWDerivedMetrics::Dataset() const { return RWLockLive(dataset_, "dataset"); }

CRWDocument& CRWDerivedMetrics::Document() const { return RWLockDocument(document_); }

// The shared frame of Count and Item. Pass runs inside the trap, so a call it refuses is reported
// and answered with the fallback, just like a failure of the body.
template <class T, class Body>
T CRWDerivedMetrics::Lookup(const char* procedure, T fallback, Body&& body) {
    return HostReportAndSwallow(kClass, procedure, std::move(fallback), [&] {
        Pass();
        TraceScope trace(kClass, procedure, TraceScope::Lines::LeaveOnly);
        trace.Enter();
        return std::forward<Body>(body)();
    });
}

// The shared frame of the edits. Pass comes first and outside the host edit: a refusal fills the
// error information and answers Failed before an edit is opened. The body then runs traced inside
// the edit, and its status is what the host edit receives.
template <class Body>
RWStatus CRWDerivedMetrics::Change(const char* procedure, ErrorInfoPtr& errorInfo, Body&& body) {
    try {
        Pass();
    } catch (const RWError& refused) {
        errorInfo = ErrorInfo::From(refused);
        return RWStatus::Failed;
    }
    // This local lock keeps the document alive until the host edit has finished, even if the body
    // lets other references go.
    const auto document = document_.lock();
    return RWHostEditStatus(document.get(), errorInfo, [&] {
        return RunTracedStatus(kClass, procedure, errorInfo, std::forward<Body>(body));
    });
}

int32_t CRWDerivedMetrics::Count() {
    return Lookup("Count", int32_t{0}, [&] {
        return static_cast<int32_t>(EntryOf(Dataset())->DerivedMetrics().size());
    });
}

std::shared_ptr<ITemplateUnit> CRWDerivedMetrics::Item(const Variant& index) {
    return Lookup("Item", std::shared_ptr<ITemplateUnit>(), [&]() -> std::shared_ptr<ITemplateUnit> {
        const auto entry = EntryOf(Dataset());
        // Text is taken as an ID even when it looks like a number: "2" looks for the metric with
        // ID "2", not for the second one.
        if (index.IsString()) return EntryByID(entry, index.ToString());
        const int32_t position = index.ToLong();
        // Positions count from 1, so 1 reads element 0. Position 0 becomes a huge unsigned index,
        // which at() rejects by throwing instead of reading outside the list.
        return entry->DerivedMetrics().at(static_cast<std::size_t>(position - 1));
    });
}

bool CRWDerivedMetrics::Exists(const std::string& metricId) {
    return TracedReportAndSwallow(kClass, "Exists", false,
                                  [&] { return FindEntry(EntryOf(Dataset()), metricId) != nullptr; });
}

// Hands out the metrics' server objects, not the template units that hold them. A null unit
// raises, so the answer is then null and not a partly filled list.
std::shared_ptr<IServerObjectList> CRWDerivedMetrics::GetUnits() {
    return TracedReportAndSwallow(kClass, "GetUnits", std::shared_ptr<IServerObjectList>(), [&] {
        auto units = CreateComponent<IServerObjectList>(clsid::ServerObjectList);
        for (const auto& unit : EntryOf(Dataset())->DerivedMetrics()) units->Add(RWRequire(unit, "derived metric")->Object());
        return units;
    });
}

// The first entry whose object has exactly this ID; case counts here. A unit without an object is
// passed over, a null unit raises, and null means no match.
std::shared_ptr<IDerivedMetricEntry> CRWDerivedMetrics::FindEntry(const std::shared_ptr<IDatasetDefinition>& entry,
                                                                  const std::string& metricId) {
    for (const auto& unit : entry->DerivedMetrics()) {
        const auto object = RWRequire(unit, "derived metric")->Object();
        if (object && object->ID() == metricId) {
            return RWRequire(QueryInterface<IDerivedMetricEntry>(unit), "derived metric entry");
        }
    }
    return nullptr;
}

// For callers that cannot go on without the metric: an unknown ID raises instead of giving null.
std::shared_ptr<IDerivedMetricEntry> CRWDerivedMetrics::EntryByID(const std::shared_ptr<IDatasetDefinition>& entry,
                                                                  const std::string& metricId) {
    auto found = FindEntry(entry, metricId);
    if (!found) throw RWError(errors::InvalidProcedureCall, "The dataset has no derived metric " + metricId);
    return found;
}

std::string CRWDerivedMetrics::GenerateMetricName(const std::shared_ptr<IDatasetDefinition>& entry) {
    // The aliases are gathered once: a proposal is taken exactly when a walk over them would find
    // it, so the first free proposal is the one the walks would settle on.
    std::unordered_set<std::string> taken;
    for (const auto& unit : entry->DerivedMetrics()) {
        // Folded here and again at the test below, so names differing only in case count as the
        // same.
        taken.insert(FoldAscii(Dataset()->GetAlias(RWRequire(unit, "derived metric")->Object())));
    }
    const std::string base = RWResourceText(kBaseNameMessage);
    // With the counter at 0 the bare base name is tried first. If "Base" and "Base (1)" are taken,
    // the loop moves the counter to 2 and settles on "Base (2)".
    std::string candidate = nameCounter_ == 0 ? base : Numbered(base, nameCounter_);
    while (taken.contains(FoldAscii(candidate))) candidate = Numbered(base, ++nameCounter_);
    // Moves past the name just proposed, so the next call starts at a later number even if the
    // user cancelled this one.
    ++nameCounter_;
    return candidate;
}

// The metric and the name go in as proposals and come back as the user left them. Add hands the
// definition entry to the editor, while Edit passes null in its place.
int32_t CRWDerivedMetrics::RunEditor(const std::shared_ptr<IDatasetDefinition>& entry, bool handEntry,
                                     std::shared_ptr<IServerObject>& metric, std::string& name,
                                     ErrorInfoPtr& errorInfo) {
    CRWDocument& document = Document();
    // Lives until the method returns, so it covers the whole time the dialog is open.
    const AskingTheUser asking;
    const auto editor = CreateComponent<IDerivedMetricEditor>(clsid::DerivedMetricEditor);
    std::shared_ptr<ICallContext> context = QueryInterface<ICallContext>(errorInfo);
    // Starts as failed, so an editor that returns without setting a result is not mistaken for an
    // accepted edit.
    int32_t result = kEditorFailed;
    editor->Edit(Dataset()->GetReportInstance(), entry->Report(), handEntry ? entry : nullptr,
                 document.VKBDocumentInstance(), document.VKBSession(), metric, name, context, result);
    // The editor may have replaced the context, so the error information is taken back from it;
    // without a context it is cleared.
    errorInfo = context ? context->AsErrorInfo() : nullptr;
    return result;
}

// Cancelled, unchanged or failed edits leave the document's dirty flag as it was.
void CRWDerivedMetrics::MarkDirtyWhenDone(RWStatus status) {
    if (status == RWStatus::Done) Document().SetIsDirty(true);
}

// The last step of both ways of adding. The status starts as Failed, and the summary flag travels
// as -1 or 0.
RWStatus CRWDerivedMetrics::AddToServer(const std::shared_ptr<IDatasetDefinition>& entry, const std::string& formula,
                                        const std::string& name, bool summary, ErrorInfoPtr& errorInfo) {
    RWStatus added = RWStatus::Failed;
    RWRequire(Document().DocumentManipulator(false), "document manipulator")
        ->ManipAddDerivedMetric(entry->Report(), formula, name, summary ? -1 : 0, errorInfo, added);
    MarkDirtyWhenDone(added);
    return added;
}

// The argument is ignored: the formula comes from the editor. The generated name is only a
// proposal, and nothing reaches the server until the user has accepted.
RWStatus CRWDerivedMetrics::Add(const Variant&, ErrorInfoPtr& errorInfo) {
    return Change("IZEPRWDerivedMetrics_Add", errorInfo, [&] {
        const auto entry = EntryOf(Dataset());
        std::shared_ptr<IServerObject> metric = NewMetric(Document());
        std::string name = GenerateMetricName(entry);
        const int32_t result = RunEditor(entry, true, metric, name, errorInfo);
        if (result == kEditorCancelled) return RWStatus::NotApplicable;
        if (result == kEditorFailed) return RWStatus::Failed;
        // The formula is read after the editor has closed, from the metric pointer it may have
        // replaced.
        return AddToServer(entry, FormulaTextOf(metric), name, false, errorInfo);
    });
}

RWStatus CRWDerivedMetrics::AddSummaryMetric(int32_t functionCode, const std::string& metricId,
                                             ErrorInfoPtr& errorInfo) {
    return Change("IZEPRWDerivedMetrics_AddSummaryMetric", errorInfo, [&] {
        const auto entry = EntryOf(Dataset());
        std::shared_ptr<IServerObject> metric = Dataset()->GetUnit(metricId);
        if (!metric) {
            // The dataset's own units are searched first, then its derived metrics, so a summary
            // can be built on a derived metric as well.
            if (const auto derived = FindEntry(entry, metricId)) metric = derived->Object();
        }
        const SummaryFunction* function = FindSummaryFunction(functionCode);
        // An unknown metric or function code ends the call as NotApplicable, with nothing sent to
        // the server.
        if (!metric || !function) return RWStatus::NotApplicable;
        const std::string metricName = metric->Name();
        // Code 14 on a metric named Revenue gives "Avg([Revenue]) {~}". The formula uses the fixed
        // function name, while the caption from the resources goes only into the metric's display
        // name.
        const std::string formula = std::string(function->name) + "([" + metricName + "]) {~}";
        const std::string name = RWFormatResource(kSummaryNameMessage, {RWResourceText(function->caption), metricName});
        return AddToServer(entry, formula, name, true, errorInfo);
    });
}

RWStatus CRWDerivedMetrics::Edit(const std::string& metricId, ErrorInfoPtr& errorInfo) {
    return Change("IZEPRWDerivedMetrics_Edit", errorInfo, [&] {
        const auto entry = EntryOf(Dataset());
        const auto unit = EntryByID(entry, metricId);
        const auto object = RWRequire(unit->Object(), "metric");
        // Taken before the editor opens, because the same expression is read again afterwards to
        // see whether the user changed it.
        const std::string oldText = RWRequire(unit->Expression(), "expression")->Text(true);
        // A separate pointer for the editor: if it puts another metric there, `object` still names
        // the one to be updated on the server.
        std::shared_ptr<IServerObject> metric = object;
        std::string name = object->Name();
        const int32_t result = RunEditor(entry, false, metric, name, errorInfo);
        if (result == kEditorCancelled) return RWStatus::NotApplicable;
        if (result == kEditorFailed) return RWStatus::Failed;
        std::string formula;
        if (unit->AggregateFromBase()) {
            // For such a metric only a new name counts as a change; the formula sent along is the
            // object's own text.
            if (name == object->Name()) return RWStatus::NotApplicable;
            formula = FormulaTextOf(object);
        } else {
            formula = RWRequire(unit->Expression(), "expression")->Text(true);
            // Name and formula both as before means nothing to send, so the document stays
            // unmarked.
            if (name == object->Name() && formula == oldText) return RWStatus::NotApplicable;
        }
        RWStatus updated = RWStatus::Failed;
        RWRequire(Document().DocumentManipulator(false), "document manipulator")
            ->ManipUpdateDerivedMetricOnDataset(entry->Report(), object, formula, errorInfo, name, updated);
        MarkDirtyWhenDone(updated);
        return updated;
    });
}

RWStatus CRWDerivedMetrics::Remove(const std::string& metricId, ErrorInfoPtr& errorInfo) {
    return Change("IZEPRWDerivedMetrics_Remove", errorInfo, [&] {
        const auto entry = EntryOf(Dataset());
        // An unknown ID raises here, before the manipulator is asked for anything.
        const auto object = EntryByID(entry, metricId)->Object();
        RWStatus removed = RWStatus::Failed;
        RWRequire(Document().DocumentManipulator(false), "document manipulator")
            ->ManipRemoveDerivedMetricFromDataset(entry->Report(), object, errorInfo, removed);
        MarkDirtyWhenDone(removed);
        return removed;
    });
}

}  // namespace rw
