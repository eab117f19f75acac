// The members of CRWLayouts that import the layouts of another server document.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasetFace.h"
#include "data/CRWDatasets.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/RWBandLookups.h"
#include "platform/com/ServiceCall.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IHostApplication.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/IObjectSelectionDialog.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/EditBatch.h"
#include "tracking/HeldRecords.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"
#include "tracking/RecordingPaused.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayouts";

// The picker of Import: documents only, in the browsing context of this use.
constexpr int32_t kImportSubtype = 14081;
constexpr int32_t kImportBrowsingCode = 66;
constexpr const char* kImportCaption = "Select a Document";
constexpr int32_t kDialogCancelled = 2;
constexpr int32_t kDialogFailed = 3;

IHostServices& RWHostServices() {
    return *RWRequire(RWRequire(RWRuntime::Current()->HostApplication(), "host application")->Services(),
                      "host services");
}

std::shared_ptr<IDefinitionNode> ContentRoot(CRWDocument& document) {
    return RWRequire(RWRequire(document.VKBDocumentDefinition(), "document definition")->GetTree(server::kTreeContent),
                     "content tree");
}

std::shared_ptr<IDatasetCollection> DatasetEntries(CRWDocument& document) {
    return RWRequire(RWRequire(document.VKBDocumentDefinition(), "document definition")->Datasets(), "dataset list");
}

// Each entry's report, in list order.
template <class Visit>
void ForEachReport(IDatasetCollection& entries, Visit&& visit) {
    const int32_t count = entries.Count();
    for (int32_t position = 1; position <= count; ++position)
        visit(RWRequire(RWRequire(entries.Item(position), "dataset entry")->Report(), "dataset report"));
}

}  // namespace

struct CRWLayouts::ImportRecord {
    // Before the server's import.
    std::string rootKey;
    std::vector<std::string> rootChildren;  // the bands of the one layout, or the layout nodes
    bool split = false;
    std::unordered_set<std::string> reports;  // the reports the definition lists as datasets
    bool hadDefault = false;
    int32_t datasets = 0;
    std::vector<std::shared_ptr<CRWLayout>> layoutsBefore;
    bool dirty = false;  // reading the layouts marks the document changed
    // What the server's import added: the layout nodes, and the node it moved the one layout's
    // bands into (when it split the content tree).
    std::vector<std::shared_ptr<IDefinitionNode>> nodes;
    std::string madeContainer;
    // What the model made of it.
    std::vector<std::shared_ptr<CRWDataset>> madeDatasets;
    std::vector<std::shared_ptr<CRWLayout>> madeLayouts;
    std::shared_ptr<CRWLayout> converted;  // the layout bound to the content root, once rebound
    std::string convertedName;
};

RWStatus CRWLayouts::PickDocument(UnknownPtr browsingContext, std::shared_ptr<IServerObject>& picked,
                                  ErrorInfoPtr& errorInfo) {
    const auto session = RWBoundDocument(document_).VKBSession();
    if (!browsingContext) browsingContext = RWRuntime::Current()->ErrorHandler()->BrowsingContext(session, kImportBrowsingCode);
    const AskingTheUser asking;
    const auto dialog = CreateComponent<IObjectSelectionDialog>(clsid::ObjectSelectionDialog);
    const auto selection = RWRequire(dialog->Selection(), "object selection");
    selection->AddSubtype(kImportSubtype, false);
    selection->SetLongOption(0);
    selection->SetBooleanOption(true);
    selection->SetCaption(kImportCaption);
    std::shared_ptr<ICallContext> context = QueryInterface<ICallContext>(errorInfo);
    const int32_t result = dialog->Run(session, picked, browsingContext, context);
    if (result == kDialogCancelled) return RWStatus::NotApplicable;
    if (result == kDialogFailed) {
        if (context) errorInfo = context->AsErrorInfo();
        return RWStatus::Failed;
    }
    RWRequire(picked, "picked document");
    return RWStatus::Done;
}

std::shared_ptr<IDocumentDefinition> CRWLayouts::ImportSource(const std::shared_ptr<IServerObject>& picked) {
    const auto source = QueryInterface<IDocumentDefinition>(picked);
    if (!source) throw RWError(errors::InvalidProcedureCall, "The object picked is no document: nothing was imported");
    const auto content = source->GetTree(server::kTreeContent);
    if (!content || !content->FirstChild())
        throw RWError(errors::InvalidProcedureCall, "The document picked has no layouts: nothing was imported");
    return source;
}

void CRWLayouts::RecordBeforeImport(ImportRecord& record) {
    auto& document = RWBoundDocument(document_);
    const auto root = ContentRoot(document);
    record.rootKey = root->NodeKey();
    record.split = HoldsLayoutNodes(*root);
    for (auto child = root->FirstChild(); child; child = child->NextSibling()) record.rootChildren.push_back(child->NodeKey());
    const auto entries = DatasetEntries(document);
    ForEachReport(*entries, [&](const std::shared_ptr<IServerObject>& report) { record.reports.insert(report->ID()); });
    record.hadDefault = entries->Default() != nullptr;
    record.datasets = RWRequire(document.Datasets(), "datasets")->Count();
    record.dirty = document.IsDirty();
    const auto layouts = GetIterator();
    while (layouts->MoveNext()) record.layoutsBefore.push_back(RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout"));
}

void CRWLayouts::RecordImported(ImportRecord& record) {
    auto& document = RWBoundDocument(document_);
    const auto root = ContentRoot(document);
    std::unordered_set<std::string> before(record.rootChildren.begin(), record.rootChildren.end());
    // Splitting moved the one layout's bands into a new layout node, which is not imported.
    if (!record.split && !record.rootChildren.empty()) {
        const auto band = document.VKBDocumentDefinition()->FindNode(server::kTreeContent, record.rootChildren.front());
        if (const auto container = band ? band->Parent() : nullptr; container && container->NodeKey() != record.rootKey)
            record.madeContainer = container->NodeKey();
    }
    for (auto child = root->FirstChild(); child; child = child->NextSibling()) {
        const std::string key = child->NodeKey();
        if (!before.contains(key) && key != record.madeContainer) record.nodes.push_back(child);
    }
}

RWStatus CRWLayouts::ImportDatasets(ImportRecord& record, ErrorInfoPtr& errorInfo) {
    auto& document = RWBoundDocument(document_);
    auto& datasets = *RWRequire(document.Datasets(), "datasets");
    RWStatus step = RWStatus::Done;
    ForEachReport(*DatasetEntries(document), [&](const std::shared_ptr<IServerObject>& report) {
        if (step == RWStatus::Failed || datasets.Exists(report->ID())) return;
        std::shared_ptr<CRWDataset> dataset;
        datasets.AddListed(report, dataset, errorInfo, step);
        if (step != RWStatus::Failed) record.madeDatasets.push_back(dataset);
    });
    if (step == RWStatus::Failed || record.datasets > 0 || record.madeDatasets.empty()) return step;
    // The first dataset of a document becomes its layouts' default, which the server holds as the
    // definition's default: the imported layouts read it when they load. A layout whose change
    // fails fails the import, which then takes everything back.
    if (!record.hadDefault && !record.layoutsBefore.empty()) {
        if (RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "document manipulator"),
                         &CRWDocumentManipulator::ManipSetDefaultDataset, record.madeDatasets.front()->Object()))
            return RWStatus::Failed;
    }
    return datasets.MakeEveryLayoutsDefault(record.madeDatasets.front(), errorInfo);
}

RWStatus CRWLayouts::ImportLayouts(const std::string& beforeID, ImportRecord& record, ErrorInfoPtr& errorInfo) {
    for (const auto& node : record.nodes) {
        const auto made = NewLayoutBefore(beforeID, errorInfo);
        if (!made) return RWStatus::Failed;
        record.madeLayouts.push_back(made);
        // The conversion runs once, after every imported layout has loaded.
        if (RWCallFailed(errorInfo, *this, &CRWLayouts::InsertLayout, node, true, made)) return RWStatus::Failed;
    }
    return RWStatus::Done;
}

RWStatus CRWLayouts::ConvertForImport(ImportRecord& record, ErrorInfoPtr& errorInfo) {
    if (RWBoundDocument(document_).HasGenericNodes()) return RWStatus::Done;
    record.converted = LayoutBoundTo(record.rootKey, nullptr);
    if (record.converted) record.convertedName = RWRequire(record.converted->Properties(), "layout properties")->Name();
    return RWCallFailed(errorInfo, *this, &CRWLayouts::ConvertNonGenericDocument, nullptr, nullptr) ? RWStatus::Failed
                                                                                                     : RWStatus::Done;
}

RWStatus CRWLayouts::FinishImport(ImportRecord& record, ErrorInfoPtr& errorInfo) {
    auto& document = RWBoundDocument(document_);
    const auto observers = RWRequire(document.Observers(), "observers");
    if (!record.madeDatasets.empty()) RWRequire(document.UndoStack(), "undo log")->Clear();
    RWStatus status = RWStatus::Done;
    const auto tell = [&](void (CRWDocumentObservers::*notify)(const std::shared_ptr<IObjectList>&, ErrorInfoPtr&,
                                                                 RWStatus&),
                          const std::shared_ptr<IObjectList>& list) {
        if (list->Count() == 0) return;
        ErrorInfoPtr toldError;
        RWStatus told = RWStatus::Failed;
        ((*observers).*notify)(list, toldError, told);
        if (told == RWStatus::Failed && status != RWStatus::Failed) {
            status = RWStatus::Failed;
            errorInfo = toldError;
        }
    };
    const auto datasets = RWRequire(RWHostServices().NewObjectList(), "object list");
    for (const auto& dataset : record.madeDatasets) datasets->Add(UnknownPtr(dataset));
    tell(&CRWDocumentObservers::OnAddDatasets, datasets);
    const auto layouts = RWRequire(RWHostServices().NewObjectList(), "object list");
    for (const auto& layout : record.madeLayouts) layouts->Add(UnknownPtr(layout));
    tell(&CRWDocumentObservers::OnAddLayouts, layouts);
    return status;
}

// The model's part alone, newest first: the server's is the batch's, whose step takes back what the
// import sent.
void CRWLayouts::TakeBackImport(ImportRecord& record) {
    ReportAndSwallow(kClass, "Import", 0, [&] {
        auto& document = RWBoundDocument(document_);
        if (const auto& layout = record.converted; layout && layout->COMKey() != record.rootKey) {
            layout->SetCOMKey(record.rootKey);
            RWRequire(layout->Properties(), "layout properties")->SetName(record.convertedName);
            for (const auto& section : {layout->PageHeader(), layout->PageFooter()}) {
                if (section) section->Unload();
            }
            RWCallIgnoringStatus(*layout, &CRWLayout::Reset);
        }
        for (auto made = record.madeLayouts.rbegin(); made != record.madeLayouts.rend(); ++made) Discard(*made);
        auto& datasets = *RWRequire(document.Datasets(), "datasets");
        for (auto made = record.madeDatasets.rbegin(); made != record.madeDatasets.rend(); ++made)
            datasets.Forget((*made)->ID());
        document.SetIsDirty(record.dirty);
        return 0;
    });
}

// Everything that can fail runs under the notification lock with recording paused, before anything
// is told or the undo log cleared; a failure then takes the server's import and what the model
// made of it back, so the document is as it was.
void CRWLayouts::Import(const std::string& beforeID, const UnknownPtr& browsingContext,
                        std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Import", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        int32_t position = 0;
        if (!beforeID.empty()) position = RWRequire(document.Storage(), "object registry")->GetChildIndex(id_, RequireLayout(beforeID)->ID());
        std::shared_ptr<IServerObject> picked;
        const RWStatus chosen = PickDocument(browsingContext, picked, errorInfo);
        if (chosen != RWStatus::Done) return chosen;
        ImportSource(picked);
        // Taken first: the record is of the tree the clean-up before the first edit leaves.
        const auto manipulator = RWRequire(document.DocumentManipulator(false), "document manipulator");
        ImportRecord record;
        RecordBeforeImport(record);
        // A step of the host call: an import that fails leaves nothing of itself on the server.
        EditBatch batch(&document);
        RWStatus imported = RWStatus::Failed;
        manipulator->ManipImportLayout(picked, position, errorInfo, imported);
        if (imported == RWStatus::Failed) return batch.End(errorInfo, imported);
        {
            NotificationLock lock(RWRequire(document.Observers(), "observers"));
            RecordingPaused paused(RWRequire(document.UndoStack(), "undo log"));
            // What making the first dataset every layout's default logs, should the import fail
            // after it: the log is cleared once the import stands.
            HeldRecords defaults(RWRequire(document.UndoStack(), "undo log"));
            RecordImported(record);
            imported = Trapped(kClass, "Import", errorInfo, [&] {
                if (ImportDatasets(record, errorInfo) == RWStatus::Failed ||
                    ImportLayouts(beforeID, record, errorInfo) == RWStatus::Failed ||
                    ConvertForImport(record, errorInfo) == RWStatus::Failed)
                    return RWStatus::Failed;
                return RWStatus::Done;
            });
            if (imported == RWStatus::Failed) {
                batch.TakeBackQuietly(defaults);
                TakeBackImport(record);
            } else {
                defaults.Keep();
                lock.Unlock();
            }
        }
        if (batch.End(errorInfo, imported) == RWStatus::Failed) return RWStatus::Failed;
        if (!record.madeLayouts.empty()) layout = record.madeLayouts.back();
        return FinishImport(record, errorInfo);
    });
}

}  // namespace rw
