/*
 * Keeps a document's datasets in step with the dataset list of its server definition. They are
 * held in a vector, in the order they were appended, beside a map from folded report ID to
 * dataset, and the two change together. Load builds the list from the definition. Add and Remove
 * change the server's list before the model's, inside an edit batch that can take back what fails
 * early, and observers are told once the model has settled. Initialize has to come first, since
 * loading and editing need the document it stores.
 */
#include "data/CRWDatasets.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/HostFaces.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "core/modRWXML.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasetsFace.h"
#include "data/CRWDatasetsIterator.h"
#include "data/CRWSorts.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/IRWFieldContainer.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroups.h"
#include "core/modRWCalls.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "platform/com/ServiceCall.h"
#include "platform/com/modTextRules.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IObjectSelectionDialog.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/EditBatch.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/HeldRecords.h"
#include "tracking/RecordingPaused.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDatasets";

// Digits, blanks, underscores and bytes above 127 all fail this test, so one of them is enough to
// make AddDelimeters bracket a text.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Braced(const std::string& text) { return "{" + text + "}"; }

// The modes of Add and Remove.
constexpr int32_t kAddEdit = 0;
// Passed by AddDatasetFromXML. Unlike an edit, it does not make the first dataset the default of
// every layout.
constexpr int32_t kAddReplay = 4;
constexpr int32_t kRemoveAsking = 0;
// Skips the question and the cascade, so grid/graph sources and sorts are left as they are;
// layouts that default to the dataset are still repointed.
constexpr int32_t kRemoveReplay = 1;
// Asks nothing and tells no observer about the single dataset, because RemoveInvalids tells them
// once about all that went.
constexpr int32_t kRemoveInvalid = 2;

// Questions before a removal, by the layouts it touches; warnings about unreadable datasets.
constexpr int32_t kRemoveQuestionSome = 10743;
constexpr int32_t kRemoveQuestionDefault = 10744;
constexpr int32_t kRemoveQuestionLayouts = 10745;
constexpr int32_t kInvalidWarningOne = 5894;
constexpr int32_t kInvalidWarningMany = 5895;

// The object-selection dialog as the dataset pick sets it up: report subtypes, its own settings,
// its caption, and the code under which the error reporter hands out the browsing context.
constexpr int32_t kPickSubtypes[] = {768, 769, 774, 770};
constexpr int32_t kPickCaption = 1234;
constexpr int32_t kPickBrowsingCode = 21;
constexpr int32_t kDialogCancelled = 2;
constexpr int32_t kDialogFailed = 3;

// Turns the undo log's recording on for a scope and puts back what it was on every path.
class RecordingOn {
public:
    // The state SetRecording hands back is kept for the destructor, so nested scopes each restore
    // what they found.
    explicit RecordingOn(CRWUndoStack& undoStack) : undoStack_(undoStack), previous_(undoStack.SetRecording(true)) {}
    ~RecordingOn() { undoStack_.SetRecording(previous_); }
    RecordingOn(const RecordingOn&) = delete;
    RecordingOn& operator=(const RecordingOn&) = delete;

private:
    CRWUndoStack& undoStack_;
    bool previous_;
};

// The entry of the definition's dataset list whose report has that ID (without regard to case);
// null when there is none.
std::shared_ptr<IDatasetDefinition> FindEntry(const IDatasetCollection& entries, const std::string& reportId) {
    // Positions run from 1 to Count. An entry or report that is missing raises instead of being
    // skipped, so the search fails if one comes before the match.
    const int32_t count = entries.Count();
    for (int32_t position = 1; position <= count; ++position) {
        auto entry = RWRequire(entries.Item(position), "dataset entry");
        if (EqualsIgnoringAsciiCase(RWRequire(entry->Report(), "dataset report")->ID(), reportId)) return entry;
    }
    return nullptr;
}

bool HasDefaultDataset(CRWLayout& layout, const std::string& id) {
    // A layout may have no default dataset, which answers false. The match is by ID, not by
    // pointer.
    const auto dataset = layout.DefaultDataset();
    return dataset && EqualsIgnoringAsciiCase(dataset->ID(), id);
}

}  // namespace

void CRWDatasets::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        // A bare pointer that Terminate sets back to null; Load, Save and the edits raise while it
        // is null.
        document_ = &document;
        datasets_.clear();
        byId_.Clear();
        return RWStatus::Done;
    });
}

void CRWDatasets::Append(std::shared_ptr<CRWDataset> dataset) {
    // The map goes first: a duplicate ID raises before the vector is touched, so both keep the
    // same datasets. Because the key is folded, "ab1" and "AB1" collide.
    if (!byId_.Add(FoldAscii(dataset->ID()), dataset)) {
        throw RWError(457, "This key is already associated with an element of this collection");
    }
    datasets_.push_back(std::move(dataset));
}

void CRWDatasets::Load(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        // Without this a second Load would meet its own earlier IDs in Append and raise 457.
        if (Count() > 0) Clear();
        const auto definition = RWRequire(document_->VKBDocumentDefinition(), "document definition");
        const auto entries = RWRequire(definition->Datasets(), "dataset list");
        const int32_t count = entries->Count();
        datasets_.reserve(static_cast<std::size_t>(count));
        byId_.Reserve(static_cast<std::size_t>(count));
        for (int32_t position = 1; position <= count; ++position) {
            auto dataset = std::make_shared<CRWDataset>();
            // Starting from Failed means that a call which returns without setting its status
            // counts as a failure. The same pattern is used throughout this class.
            RWStatus initialized = RWStatus::Failed;
            dataset->Initialize(*document_, entries->Item(position), errorInfo, initialized);
            // What was appended so far stays in the list: a failure at entry 3 of 5 leaves two
            // datasets. Callers have to go by the status, not by Count.
            if (initialized == RWStatus::Failed) return RWStatus::Failed;
            Append(std::move(dataset));
        }
        return RWStatus::Done;
    });
}

void CRWDatasets::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const auto definition = RWRequire(document_->VKBDocumentDefinition(), "document definition");
        const auto entries = RWRequire(definition->Datasets(), "dataset list");
        const int32_t count = entries->Count();
        for (int32_t position = 1; position <= count; ++position) {
            const auto entry = RWRequire(entries->Item(position), "dataset entry");
            const std::string reportId = RWRequire(entry->Report(), "dataset report")->ID();
            // The walk follows the definition's entries, not the model's list. An entry without a
            // dataset raises, while a dataset without an entry is passed over.
            const auto dataset = ItemAt(position, reportId);
            if (!dataset) throw RWError(5, "The document has no dataset for the report " + reportId);
            RWStatus saved = RWStatus::Failed;
            dataset->Save(entry, errorInfo, saved);
            if (saved == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

bool CRWDatasets::Exists(const std::string& id) const { return byId_.Contains(FoldAscii(id)); }

std::shared_ptr<CRWDataset> CRWDatasets::Item(const std::string& id) const {
    const auto* found = byId_.Find(FoldAscii(id));
    return found ? *found : nullptr;
}

// The list is read in the definition's order, so the dataset at the entry's position is nearly
// always the one: taken when its ID matches (IDs are unique without regard to case), without a
// hashed lookup whose slot leaves the caches in a long list.
std::shared_ptr<CRWDataset> CRWDatasets::ItemAt(int32_t position, const std::string& id) const {
    // Position 3 tests datasets_[2]. When the ID there differs, or the position is out of range,
    // the lookup by ID decides, so a wrong position costs time but does not change the answer.
    const auto at = static_cast<std::size_t>(position - 1);
    if (position >= 1 && at < datasets_.size() && EqualsIgnoringAsciiCase(datasets_[at]->ID(), id)) {
        return datasets_[at];
    }
    return Item(id);
}

std::shared_ptr<CRWDataset> CRWDatasets::ItemByIndex(int32_t position) const {
    // Positions start at 1, and a bad one raises 9, whereas Item answers null for an unknown ID.
    if (position < 1 || position > Count()) throw RWError(9, "Subscript out of range");
    return datasets_[static_cast<std::size_t>(position - 1)];
}

void CRWDatasets::Clear() {
    TracedReportAndSwallow(kClass, "Clear", false, [&] {
        while (!datasets_.empty()) {
            // The mode means nothing to a dataset.
            datasets_.back()->Terminate(TerminateMode::WholeDocument);
            // Terminate leaves the ID in place, so it can still name the map entry. Erasing it
            // before pop_back matters, since the ID is read from the last element.
            byId_.Erase(FoldAscii(datasets_.back()->ID()));
            datasets_.pop_back();
        }
        return true;
    });
}

void CRWDatasets::GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        // The caller's pointer is set only after the walk is initialised, so a failure leaves it
        // as it was. shared_from_this requires the collection to be owned by a shared_ptr.
        auto walk = std::make_shared<CRWDatasetsIterator>();
        walk->Initialize(shared_from_this());
        iterator = std::move(walk);
        return RWStatus::Done;
    });
}

// Searches the definition's entries in order, not the model's datasets, and the first match wins.
// Both out parameters are written only on a match, so they keep their old values when the answer
// is false, be it for no match or for a reported failure.
bool CRWDatasets::FindDerivedMetric(const std::string& metricId, std::shared_ptr<IServerObject>& metric,
                                    std::shared_ptr<IDatasetDefinition>& entry) {
    return TracedReportAndSwallow(kClass, "FindDerivedMetric", false, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const auto definition = RWRequire(document_->VKBDocumentDefinition(), "document definition");
        const auto entries = RWRequire(definition->Datasets(), "dataset list");
        const int32_t count = entries->Count();
        for (int32_t position = 1; position <= count; ++position) {
            const auto candidate = RWRequire(entries->Item(position), "dataset entry");
            for (const auto& unit : candidate->DerivedMetrics()) {
                auto object = RWRequire(unit, "derived metric")->Object();
                if (object && EqualsIgnoringAsciiCase(object->ID(), metricId)) {
                    metric = std::move(object);
                    entry = candidate;
                    return true;
                }
            }
        }
        return false;
    });
}

int32_t CRWDatasets::CountMetricsByAlias(const std::string& alias) const {
    // The definition's entries by report ID, read once, so that each dataset finds its derived
    // metrics without walking the entries again.
    if (!document_) throw RWError::MissingObject("document");
    const auto entries = RWRequire(RWRequire(document_->VKBDocumentDefinition(), "document definition")->Datasets(),
                                   "dataset list");
    std::unordered_map<std::string, std::shared_ptr<IDatasetDefinition>> entryOf;
    // Walking backwards lets an earlier entry overwrite a later one: with the same ID at positions
    // 1 and 4, entry 4 is stored first and then replaced by entry 1.
    for (int32_t position = entries->Count(); position >= 1; --position) {
        auto entry = RWRequire(entries->Item(position), "dataset entry");
        // std::move is only a cast here. The entry is emptied by the assignment itself, after its
        // report ID has been read for the key.
        entryOf[RWRequire(entry->Report(), "dataset report")->ID()] = std::move(entry);  // the first wins
    }
    int32_t count = 0;
    for (const auto& dataset : datasets_) {
        count += dataset->CountMetricsWithAlias(alias);
        const auto found = entryOf.find(dataset->ID());
        if (found == entryOf.end()) throw RWError::MissingObject("dataset definition");
        for (const auto& unit : found->second->DerivedMetrics()) {
            // GetTextForObject needs to know only whether the alias is unique, so counting stops
            // once it passes 1. A result above 1 therefore means "more than one" and is not a
            // total: two matches in the first dataset return 2 without a look at the others.
            if (count > 1) return count;
            if (EqualsIgnoringAsciiCase(RWRequire(RWRequire(unit, "derived metric")->Object(), "metric")->Name(), alias)) {
                ++count;
            }
        }
        if (count > 1) return count;
    }
    return count;
}

std::string CRWDatasets::GetTextForObject(const std::shared_ptr<CRWDataset>& dataset,
                                          const std::shared_ptr<IServerObject>& object, bool braced) {
    std::string text;
    const bool done = TracedReportAndSwallow(kClass, "GetTextForObject", false, [&] {
        // GetAlias answers "" for an object it does not know and for a failure it has reported
        // itself. That is not a raise, so the result is then "" or "{}" and not the object's name.
        const std::string alias = RWRequire(dataset, "dataset")->GetAlias(object);
        // With braces, a metric "Sales" whose alias is unique gives {Sales}, and "Net Sales" gives
        // {[Net Sales]}. If a second metric goes by "Net Sales" and the report is "Q1", the text
        // is {[Q1]:[Net Sales]}. The count is taken for metrics alone, since the type test comes
        // first and cuts it off for other objects.
        if (!braced) {
            text = alias;
        } else if (RWRequire(object, "server object")->Type() != server::kTypeMetric ||
                   CountMetricsByAlias(alias) <= 1) {
            text = Braced(AddDelimeters(alias));
        } else {
            const std::string report = RWRequire(dataset->Object(), "dataset report")->Name();
            text = Braced(AddDelimeters(report) + ":" + AddDelimeters(alias));
        }
        return true;
    });
    if (done) return text;
    // Reached when the body raised, for instance because the dataset has lost its report. That
    // failure is already reported, so reading the name is trapped silently, and a null object ends
    // as "" or "{}". The name gets no square brackets here.
    const std::string name = TrapSilently(std::string(), [&] { return RWRequire(object, "server object")->Name(); });
    return braced ? Braced(name) : name;
}

std::string CRWDatasets::AddDelimeters(const std::string& text) {
    // A single character that is not a letter brackets the whole text: "Sales" stays as it is,
    // "Sales 2" becomes "[Sales 2]". Empty text comes back empty.
    for (const char c : text) {
        if (!IsAsciiLetter(c)) return "[" + text + "]";
    }
    return text;
}

bool CRWDatasets::IsDatasetValid(const std::shared_ptr<CRWDataset>& dataset) {
    // A null dataset counts as invalid, and the report is not asked for in that case.
    return dataset && RWIsObjectValid(dataset->Object());
}

bool CRWDatasets::HasInvalids() {
    // A failure during the check is reported and answers false, the same as a list without invalid
    // datasets.
    return TracedReportAndSwallow(kClass, "HasInvalids", false, [&] {
        for (const auto& dataset : datasets_) {
            if (!IsDatasetValid(dataset)) return true;
        }
        return false;
    });
}

void CRWDatasets::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        for (const auto& dataset : datasets_) {
            // Records appended before the failing one are left in the buffer, so the caller has to
            // check the status before using the text.
            if (dataset->SaveToXMLInWalk(buffer, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWDatasets::Terminate(TerminateMode mode) {
    TracedReportAndSwallow(kClass, "Terminate", false, [&] {
        while (!datasets_.empty()) {
            datasets_.back()->Terminate(mode);
            byId_.Erase(FoldAscii(datasets_.back()->ID()));
            datasets_.pop_back();
        }
        return true;
    });
    // Done again outside the trapped walk, because an error in there ends the loop with datasets
    // left over. Whatever happened above, both containers end up empty and the document pointer
    // null.
    datasets_.clear();
    byId_.Clear();
    document_ = nullptr;
    EndLifetime();
}

// ---- Edits ----

std::vector<std::shared_ptr<CRWLayout>> CRWDatasets::Layouts() const {
    if (!document_) throw RWError::MissingObject("document");
    // The layouts are collected into a list first, so callers can change them in their loops
    // without an open iterator over the collection.
    std::vector<std::shared_ptr<CRWLayout>> layouts;
    const auto walk = RWRequire(document_->Layouts(), "layouts")->GetIterator();
    while (walk->MoveNext()) layouts.push_back(RWRequire(QueryInterface<CRWLayout>(walk->Current()), "layout"));
    return layouts;
}

// One step of the host call: a dataset the model does not keep leaves nothing on the server.
void CRWDatasets::Add(int32_t mode, const std::shared_ptr<IServerObject>& report, const XMLDOMElement*,
                      std::shared_ptr<CRWDataset>& dataset, ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Opened outside the traced body so that End can run after it, when the final status is known.
    EditBatch batch(document_);
    RunTraced(kClass, "Add", errorInfo, status, [&] {
        if (mode != kAddEdit && mode != kAddReplay) {
            throw RWError(errors::InvalidProcedureCall, "A dataset cannot be added in mode " + std::to_string(mode));
        }
        if (!document_) throw RWError::MissingObject("document");
        const std::string reportId = RWRequire(report, "report")->ID();
        if (Exists(reportId)) throw RWError(457, "This key is already associated with an element of this collection");
        const auto manipulator = RWRequire(document_->DocumentManipulator(false), "document manipulator");
        const auto entries = RWRequire(RWRequire(document_->VKBDocumentDefinition(), "document definition")->Datasets(),
                                       "dataset list");
        // The server is asked to add the report only if the definition does not list it yet;
        // otherwise the existing entry is read into the model.
        if (!FindEntry(*entries, reportId)) {
            RWStatus added = RWStatus::Failed;
            manipulator->ManipAddDataset(report, errorInfo, added);
            if (added == RWStatus::Failed) return RWStatus::Failed;
        }
        // The list object fetched before the server call is searched again here, so it has to show
        // the entry which ManipAddDataset has just made.
        const auto made = ReadDataset(*entries, reportId, errorInfo);
        if (!made) return RWStatus::Failed;
        Append(made);
        // Count is 1 only if the list was empty before this call. When a layout refuses the new
        // default, the dataset leaves the model again and the failed status goes on to the batch.
        if (mode == kAddEdit && Count() == 1 && MakeEveryLayoutsDefault(made, errorInfo) == RWStatus::Failed) {
            Drop(made->ID());
            return RWStatus::Failed;
        }
        // From here on the dataset stays. If an observer then fails, the call answers Failed
        // although the dataset is in the list, and the out parameter is not set.
        batch.Keep();
        RWRequire(document_->UndoStack(), "undo log")->Clear();
        RWStatus notified = RWStatus::Failed;
        RWRequire(document_->Observers(), "observers")->OnAddDataset(made, errorInfo, notified);
        if (notified == RWStatus::Failed) return RWStatus::Failed;
        dataset = made;
        return RWStatus::Done;
    });
    batch.End(errorInfo, status);
}

void CRWDatasets::AddListed(const std::shared_ptr<IServerObject>& report, std::shared_ptr<CRWDataset>& dataset,
                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AddListed", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const std::string reportId = RWRequire(report, "report")->ID();
        if (Exists(reportId)) throw RWError(457, "This key is already associated with an element of this collection");
        const auto entries = RWRequire(RWRequire(document_->VKBDocumentDefinition(), "document definition")->Datasets(),
                                       "dataset list");
        // The definition must already list the report, as nothing is added on the server here.
        // Layout defaults, the undo log and the observers are left alone too, so a caller that
        // needs them has to see to them.
        const auto made = ReadDataset(*entries, reportId, errorInfo);
        if (!made) return RWStatus::Failed;
        Append(made);
        dataset = made;
        return RWStatus::Done;
    });
}

void CRWDatasets::Forget(const std::string& id) {
    ReportAndSwallow(kClass, "Forget", 0, [&] {
        // An unknown ID is ignored. The local pointer keeps the dataset alive after Drop has taken
        // it out of the list. Server, layouts, undo log and observers are not touched.
        const auto dataset = Item(id);
        if (!dataset) return 0;
        Drop(id);
        dataset->Terminate(TerminateMode::WholeDocument);
        return 0;
    });
}

std::shared_ptr<CRWDataset> CRWDatasets::ReadDataset(const IDatasetCollection& entries, const std::string& reportId,
                                                     ErrorInfoPtr& errorInfo) {
    auto made = std::make_shared<CRWDataset>();
    // A raised error and a failed Initialize both end as a null result with the details in
    // errorInfo. The new dataset joins the list only when the caller appends it.
    const RWStatus read = Trapped(kClass, "Add", errorInfo, [&] {
        const auto entry = FindEntry(entries, reportId);
        if (!entry) throw RWError(errors::InvalidProcedureCall, "The server lists no dataset for the report " + reportId);
        RWStatus initialized = RWStatus::Failed;
        made->Initialize(*document_, entry, errorInfo, initialized);
        return initialized;
    });
    return read == RWStatus::Failed ? nullptr : made;
}

RWStatus CRWDatasets::MakeEveryLayoutsDefault(const std::shared_ptr<CRWDataset>& dataset, ErrorInfoPtr& errorInfo) {
    // Recorded and held, so that a refusal takes back the layouts changed before it.
    const auto undoStack = RWRequire(document_->UndoStack(), "undo log");
    // Forced on even if a caller has paused recording, because the records are what TakeBack works
    // from.
    RecordingOn recording(*undoStack);
    EditBatch batch(document_);
    HeldRecords changes(undoStack);
    RWStatus changed = RWStatus::Done;
    for (const auto& layout : Layouts()) {
        if (RWCallFailed(errorInfo, *layout, &CRWLayout::ChangeDefaultDataset, dataset, true)) {
            // If the third of three layouts refuses, the changes to the first two are undone here
            // and the loop stops.
            batch.TakeBack(changes);
            changed = RWStatus::Failed;
            break;
        }
    }
    // Kept where the caller holds them: the log is cleared once the dataset stands, and an import
    // that fails later takes them back.
    if (changed == RWStatus::Done) changes.Keep();
    return batch.End(errorInfo, changed);
}

void CRWDatasets::AddDatasetFromXML(const std::string&, const std::string& xml, const UnknownPtr&,
                                    ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AddDatasetFromXML", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        XMLDOMDocument record;
        record.Load(xml);
        const XMLDOMElement element = record.FirstChild().AsElement();
        Variant reportId;
        // The report ID is all that is taken from the record; the dataset's contents are read
        // afresh through the definition. A different element name or a missing aOID raises before
        // the server is searched.
        if (element.NodeName() != "eDS" || !RWGetXMLAttribute(reportId, element, "aOID")) {
            throw RWError(errors::InvalidProcedureCall, "The record names no dataset");
        }
        const auto session = RWRequire(document_->VKBSession(), "server session");
        std::shared_ptr<IServerObject> report;
        if (RWFindVKBObjectInSource(session->ObjectSource(), reportId.ToString(), server::kTypeReport, report,
                                    errorInfo) == RWStatus::Failed) {
            return RWStatus::Failed;
        }
        std::shared_ptr<CRWDataset> added;
        RWStatus readded = RWStatus::Failed;
        Add(kAddReplay, RWRequire(report, "report"), &element, added, errorInfo, readded);
        // Any outcome of Add other than Failed is passed on as Done.
        return readded == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

void CRWDatasets::SelectDatasetObject(std::shared_ptr<IServerObject>& report, ErrorInfoPtr& errorInfo,
                                      RWStatus& status) {
    RunTraced(kClass, "SelectDatasetObject", errorInfo, status, [&] {
        // Cleared first, so a cancelled or failed pick cannot leave an earlier report in the
        // caller's variable.
        report = nullptr;
        if (!document_) throw RWError::MissingObject("document");
        const auto session = document_->VKBSession();
        const UnknownPtr browsing = RWRuntime::Current()->ErrorHandler()->BrowsingContext(session, kPickBrowsingCode);
        const AskingTheUser asking;
        const auto dialog = CreateComponent<IObjectSelectionDialog>(clsid::ObjectSelectionDialog);
        const auto selection = RWRequire(dialog->Selection(), "object selection");
        for (const int32_t subtype : kPickSubtypes) selection->AddSubtype(subtype, false);
        selection->SetBooleanOption(true);
        selection->SetLongOption(0);
        selection->SetCaption(RWResourceText(kPickCaption));
        // The caller's error info doubles as the dialog's call context when it supports that
        // interface; otherwise the context is null.
        std::shared_ptr<ICallContext> context = QueryInterface<ICallContext>(errorInfo);
        std::shared_ptr<IServerObject> picked;
        const int32_t result = dialog->Run(session, picked, browsing, context);
        // A cancel is neither a success nor an error. Callers must tell NotApplicable from Done,
        // since the report is null in this case.
        if (result == kDialogCancelled) return RWStatus::NotApplicable;
        if (result == kDialogFailed) {
            // Without a context there is nothing to read the error from, and errorInfo stays as it
            // was.
            if (context) errorInfo = context->AsErrorInfo();
            return RWStatus::Failed;
        }
        report = std::move(picked);
        return RWStatus::Done;
    });
}

bool CRWDatasets::ConfirmRemoval(const std::string& id) const {
    const auto layouts = Layouts();
    // Stands for every number of layouts except one, whether or not they use the dataset. With a
    // single layout the question depends on whether the dataset is its default.
    int32_t question = kRemoveQuestionLayouts;
    if (layouts.size() == 1) {
        question = HasDefaultDataset(*layouts.front(), id) ? kRemoveQuestionDefault : kRemoveQuestionSome;
    }
    return RWAskYesNo(RWResourceText(question));
}

void CRWDatasets::Remove(const std::string& id, int32_t mode, ErrorInfoPtr& errorInfo, RWStatus& status) {
    EditBatch batch(document_);
    RunTraced(kClass, "Remove", errorInfo, status, [&] {
        if (mode != kRemoveAsking && mode != kRemoveReplay && mode != kRemoveInvalid) {
            throw RWError(errors::InvalidProcedureCall, "A dataset cannot be removed in mode " + std::to_string(mode));
        }
        const auto dataset = Item(id);
        if (!dataset) throw RWError(errors::InvalidProcedureCall, "The document has no dataset " + id);
        // Answering no returns Done with the dataset still in place, so a caller that must know
        // whether it went has to ask Exists.
        if (mode == kRemoveAsking && !ConfirmRemoval(dataset->ID())) return RWStatus::Done;
        Cascade cascade;
        RWStatus removed = mode == kRemoveReplay ? RWStatus::Done : RunCascade(dataset->ID(), cascade, errorInfo);
        // The server is asked only after the cascade has succeeded. A replay runs no cascade and
        // comes straight here.
        if (removed == RWStatus::Done) {
            RWRequire(document_->DocumentManipulator(false), "document manipulator")
                ->ManipRemoveDataset(dataset->Object(), errorInfo, removed);
        }
        if (removed == RWStatus::Failed) {
            // The model still holds the dataset at this point, since Drop comes later, so undoing
            // the cascade is enough to restore it.
            TakeBackCascade(batch, cascade, dataset->Object());
            return RWStatus::Failed;
        }
        // The log is cleared below: what the cascade logged goes nowhere.
        if (cascade.dropped) cascade.dropped->Drop();
        // The server no longer has it: the model follows whatever fails on the way.
        RWStatus result = Trapped(kClass, "Remove", errorInfo, [&] { return RepointLayouts(dataset->ID(), errorInfo); });
        RWRequire(document_->UndoStack(), "undo log")->Clear();
        // Layouts are repointed before this, while the dataset has not been terminated yet. The
        // local pointer keeps the object alive and its ID outlasts Terminate, so the observers can
        // still be given it.
        Drop(dataset->ID());
        if (mode != kRemoveInvalid) {
            RWStatus notified = RWStatus::Failed;
            RWRequire(document_->Observers(), "observers")->OnRemoveDataset(dataset->ID(), errorInfo, notified);
            if (notified == RWStatus::Failed) result = RWStatus::Failed;
        }
        return result;
    });
    // The server no longer has the dataset once it took the removal: what fails after stands.
    RWStatus kept = status == RWStatus::Failed && !Exists(id) ? RWStatus::Done : status;
    // The batch and the caller may see different results. If an observer fails after the removal,
    // status is Failed but the dataset is gone, so the batch is ended with Done and the caller
    // still gets Failed. A failure while the dataset still exists ends the batch as Failed.
    if (batch.End(errorInfo, kept) == RWStatus::Failed) status = RWStatus::Failed;
}

RWStatus CRWDatasets::RunCascade(const std::string& id, Cascade& cascade, ErrorInfoPtr& errorInfo) {
    const auto undoStack = RWRequire(document_->UndoStack(), "undo log");
    RecordingOn recording(*undoStack);
    // Kept in the cascade and not in a local, because the caller decides later whether the records
    // are taken back or dropped. They have to be held before the first step runs.
    cascade.dropped = std::make_unique<HeldRecords>(undoStack);
    RWStatus step = RWStatus::Failed;
    RemoveGridGraphFields(id, cascade.unboundFields, errorInfo, step);
    // Skipped if a field could not be unbound. The IDs gathered up to then are already in the
    // cascade, so the caller can put those fields back.
    if (step == RWStatus::Done) RemoveSorts(id, errorInfo, step);
    return step;
}

// The grid/graphs' datasets are sent unlogged: they go back beside the records, quietly when the
// batch is rolled back (which gives the server back its own), sent otherwise.
void CRWDatasets::TakeBackCascade(EditBatch& batch, Cascade& cascade, const std::shared_ptr<IServerObject>& report) {
    // No records are held when the removal was a replay, and then there is nothing to undo.
    if (!cascade.dropped) return;
    batch.TakeBack(*cascade.dropped, [&] {
        return ReportAndSwallow(kClass, "Remove", false, [&] {
            const auto storage = RWRequire(document_->Storage(), "object registry");
            for (const auto& fieldId : cascade.unboundFields) {
                // Fields are looked up again by ID; one that is no longer registered, or is not a
                // grid/graph, is skipped.
                if (const auto field = QueryInterface<CRWFieldGridGraph>(storage->GetObject(fieldId))) {
                    field->SetDataSource(report);
                }
            }
            return true;
        });
    });
}

void CRWDatasets::RemoveGridGraphFields(const std::string& id, std::vector<std::string>& unbound,
                                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RemoveGridGraphFields", errorInfo, status, [&] {
        // The fields stay in their layouts; what they lose is their data source. The walk goes
        // through each strip of each layout, and an iterator that cannot be made ends it with
        // Failed.
        for (const auto& layout : Layouts()) {
            std::shared_ptr<CRWLayoutSubsectionsIterator> strips;
            RWStatus made = RWStatus::Failed;
            RWRequire(layout->Subsections(), "layout subsections")->GetIterator(strips, errorInfo, made);
            if (made == RWStatus::Failed) return RWStatus::Failed;
            while (strips->MoveNext()) {
                CRWFieldContainerIterator fields;
                fields.Initialize(*document_, QueryInterface<IRWFieldContainer>(strips->Current()), errorInfo, made);
                if (made == RWStatus::Failed) return RWStatus::Failed;
                while (fields.MoveNext()) {
                    const auto field = QueryInterface<CRWFieldGridGraph>(fields.Current());
                    if (!field || field->FieldType() != RWFieldType::GridGraph ||
                        !EqualsIgnoringAsciiCase(field->DataSourceID(), id)) {
                        continue;
                    }
                    // Noted before the source is cleared, so that a field whose SetDataSource
                    // raises is also on the list to be put back.
                    unbound.push_back(static_cast<IRWField&>(*field).ID());
                    field->SetDataSource(nullptr);
                }
            }
        }
        return RWStatus::Done;
    });
}

void CRWDatasets::RemoveSorts(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RemoveSorts", errorInfo, status, [&] {
        const auto storage = RWRequire(document_->Storage(), "object registry");
        const auto undoStack = RWRequire(document_->UndoStack(), "undo log");
        for (const auto& layout : Layouts()) {
            // Only layouts that default to this dataset lose their levels and sorts.
            if (!HasDefaultDataset(*layout, id)) continue;
            const std::string anchor = RWRequire(layout->Groups(), "group-by chain")->ID();
            // The anchor's first child is the outermost level, or the body once no level is left.
            // It is read again after each removal because the next level moves up: with A, then B,
            // then the body, the loop removes A, finds B, removes it, finds the body and ends.
            for (auto outermost = storage->GetFirstChild(anchor);
                 outermost && outermost->ObjectType() == RWObjectType::Group; outermost = storage->GetFirstChild(anchor)) {
                const std::string levelId = outermost->ID();
                RWStatus removed = RWStatus::Failed;
                layout->Groups()->Remove(levelId, Variant(int32_t{0}), errorInfo, removed);
                if (removed == RWStatus::Failed) return RWStatus::Failed;
                // Guards the loop: if Remove reported success but left the level in place, the
                // same level would come up forever.
                if (storage->GetFirstChildID(anchor) == levelId) {
                    throw RWError(errors::InvalidProcedureCall, "The level " + levelId + " stays in its chain");
                }
            }
            const auto body = RWRequire(QueryInterface<CRWBody>(storage->GetFirstChild(anchor)), "body");
            const auto sorts = body->Sorts();
            if (!sorts || sorts->Count() == 0) continue;
            RWStatus step = RWStatus::Failed;
            // The text before the change has to be taken ahead of Clear, because the log record
            // needs both states. The record is written once both are known, and a layout without
            // sorts gets none.
            const std::string before = RWSortsXML(*sorts, errorInfo, step);
            if (step == RWStatus::Done) sorts->Clear(errorInfo, step);
            if (step == RWStatus::Failed) return RWStatus::Failed;
            const std::string after = RWSortsXML(*sorts, errorInfo, step);
            if (step == RWStatus::Failed) return RWStatus::Failed;
            undoStack->LogCmdChangeDetailSorts(body->ID(), before, after);
        }
        return RWStatus::Done;
    });
}

RWStatus CRWDatasets::RepointLayouts(const std::string& id, ErrorInfoPtr& errorInfo) {
    const auto primary = RWRequire(RWRequire(document_->VKBDocumentDefinition(), "document definition")->Datasets(),
                                   "dataset list")->Default();
    // Read after the server has dropped the dataset. The replacement is null if the definition
    // names no default or the model does not hold that dataset, and the layouts are then given
    // null.
    const std::shared_ptr<CRWDataset> replacement =
        primary ? Item(RWRequire(primary->Report(), "dataset report")->ID()) : nullptr;
    RWStatus result = RWStatus::Done;
    for (const auto& layout : Layouts()) {
        if (!HasDefaultDataset(*layout, id)) continue;
        // Each layout gets its own error info and a failure does not stop the loop, so as many
        // layouts as possible are repointed. If layouts 1 and 3 fail, the error of 3 is the one
        // reported.
        ErrorInfoPtr failure;
        RWStatus changed = RWStatus::Failed;
        layout->ChangeDefaultDataset(replacement, false, failure, changed);
        if (changed == RWStatus::Failed) {
            result = RWStatus::Failed;
            errorInfo = failure;
        }
    }
    return result;
}

void CRWDatasets::Drop(const std::string& id) {
    const std::string folded = FoldAscii(id);
    const auto* found = byId_.Find(folded);
    if (!found) return;
    // Copied out first, because erasing the key destroys the map slot that found points to, and
    // the dataset is still needed for the vector and for Terminate.
    const auto dataset = *found;
    byId_.Erase(folded);
    std::erase(datasets_, dataset);
    dataset->Terminate(TerminateMode::WholeDocument);  // the mode means nothing to a dataset
}

void CRWDatasets::RemoveInvalids(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RemoveInvalids", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        // IDs are gathered before anything is removed, because Remove changes datasets_ and would
        // upset a loop over it.
        std::vector<std::string> invalid;
        std::string names;
        for (const auto& dataset : datasets_) {
            if (IsDatasetValid(dataset)) continue;
            invalid.push_back(dataset->ID());
            names += "   " + dataset->Name() + "\r\n";
        }
        if (invalid.empty()) return RWStatus::Done;
        RWMsgBox(RWFormatResource(invalid.size() == 1 ? kInvalidWarningOne : kInvalidWarningMany, {names}),
                 msgbox::Exclamation);
        const auto undoStack = RWRequire(document_->UndoStack(), "undo log");
        // RunCascade turns recording on for its own steps and then returns to this paused state.
        RecordingPaused paused(undoStack);
        const auto removedIds = RWRequire(RWRequire(RWRuntime::Current()->ListFactory(), "list factory")->NewIdList(0),
                                          "ID list");
        RWStatus result = RWStatus::Done;
        for (const auto& id : invalid) {
            // One dataset that cannot be removed does not hold up the others; the last failure is
            // the one handed to the caller.
            ErrorInfoPtr failure;
            RWStatus removed = RWStatus::Failed;
            Remove(id, kRemoveInvalid, failure, removed);
            if (removed == RWStatus::Failed) {
                result = RWStatus::Failed;
                errorInfo = failure;
            }
            // Goes by the list and not by the status, since Remove can answer Failed after the
            // dataset has already gone.
            if (!Exists(id)) removedIds->Add(id);
        }
        // With nothing removed there is nothing to tell the observers, and the result carries the
        // failure.
        if (removedIds->Count() == 0) return result;
        RWStatus notified = RWStatus::Failed;
        RWRequire(document_->Observers(), "observers")->OnRemoveDatasets(removedIds, errorInfo, notified);
        if (notified == RWStatus::Failed) return RWStatus::Failed;
        undoStack->Clear();
        return result;
    });
}

std::shared_ptr<CRWDatasetsFace> CRWDatasets::Face() {
    // Raises before Initialize and after Terminate. The face is handed weak pointers to the
    // document and to this collection.
    if (!document_) throw RWError::MissingObject("document");
    return RWHandOutFace(face_, document_->weak_from_this(), weak_from_this());
}

}  // namespace rw
