#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FlatKeyIndex.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class EditBatch;

class CRWDataset;
class CRWDatasetsFace;
class CRWDocument;
class CRWLayout;
class CRWStringConcatenator;
class HeldRecords;
class XMLDOMElement;

// The document's datasets in order of loading, keyed by dataset ID without regard to case
// (a flat hash array). The members with a status answer 3 with `errorInfo` when a step fails.
class CRWDatasets : public virtual IUnknown, public RWLifetime, public std::enable_shared_from_this<CRWDatasets> {
public:
    // Keeps the document and makes the empty list.
    void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Replaces the list with one dataset per entry of the definition's dataset list, in order. A
    // dataset that cannot be initialised, or a report listed twice, ends the load with status 3;
    // the datasets read before it stay.
    void Load(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Has each entry of the definition's dataset list saved by its dataset. Status 3 for an entry
    // without a dataset or a dataset that fails.
    void Save(ErrorInfoPtr& errorInfo, RWStatus& status);

    // 0 before Initialize and after Terminate.
    int32_t Count() const { return static_cast<int32_t>(datasets_.size()); }
    bool Exists(const std::string& id) const;
    // Null when no dataset has that ID.
    std::shared_ptr<CRWDataset> Item(const std::string& id) const;
    // Raises 9 outside 1..Count.
    std::shared_ptr<CRWDataset> ItemByIndex(int32_t position) const;
    // Empties the list, terminating each dataset (its host faces refuse from then on), without
    // telling the server. Never raises.
    void Clear();
    // A new CRWDatasetsIterator over the list as it is now.
    void GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo, RWStatus& status);

    // The first derived metric, over the definition's entries in order, whose object has that ID
    // (without regard to case), with its entry. False, the out values untouched, when none has;
    // a failure is reported and answers false.
    bool FindDerivedMetric(const std::string& metricId, std::shared_ptr<IServerObject>& metric,
                           std::shared_ptr<IDatasetDefinition>& entry);
    // The text by which a host refers to an object of the dataset: its alias; with `braced`,
    // between braces, bracketed when it holds a non-letter, and for a metric whose alias some other
    // metric of the document shares, led by the report's name and a colon. A failure is reported
    // and answers the object's name (braced when asked).
    std::string GetTextForObject(const std::shared_ptr<CRWDataset>& dataset,
                                 const std::shared_ptr<IServerObject>& object, bool braced);
    // Whether the report of some dataset can no longer be read; stops at the first. A failure is
    // reported and answers false.
    bool HasInvalids();
    // Every dataset's element, in list order, straight into `buffer`; the first that fails ends
    // the walk.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // ---- Edits: each clears the undo log instead of logging ----
    // Makes `report` a dataset of the document, on the server first when its definition has no
    // entry for it, and notifies it. Mode 0 is an edit (the first dataset becomes every layout's
    // default), mode 4 re-adds a recorded one; `element` is not read. Status 3, nothing added and
    // nothing left on the server, for another mode, a null report, a report already in the list,
    // a refused addition or a dataset that cannot be read.
    void Add(int32_t mode, const std::shared_ptr<IServerObject>& report, const XMLDOMElement* element,
             std::shared_ptr<CRWDataset>& dataset, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Adds the dataset of `report`, whose entry the definition holds already, and tells no one:
    // no notification, the undo log kept, no layout's default changed. For an edit that adds
    // several at once and finishes them itself (or takes them back with Forget). Status 3, nothing
    // added, for a report in the list already or an entry that cannot be read.
    void AddListed(const std::shared_ptr<IServerObject>& report, std::shared_ptr<CRWDataset>& dataset,
                   ErrorInfoPtr& errorInfo, RWStatus& status);
    // Takes the dataset `id` out of the list and terminates it, telling no one, nor the server.
    // Nothing for an ID the list does not hold. Never raises.
    void Forget(const std::string& id);
    // Re-adds (mode 4) the report that the "aOID" of a recorded "eDS" element names. `datasetId`
    // and `object` are not used. Status 3, nothing changed, for text that is no such element or a
    // report the server does not know.
    void AddDatasetFromXML(const std::string& datasetId, const std::string& xml, const UnknownPtr& object,
                           ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes the dataset `id`. Mode 0 asks the user first (No: status 1, nothing changed) and,
    // like mode 2, first drops what the layouts built on it (grid/graph bindings, group-by levels
    // and detail sorts). A failure there, or a refused server removal, takes that back: status 3,
    // nothing changed, the undo log included. Once the server removed it, the layouts that used it
    // get the definition's primary dataset (or none), the list drops it and, unless mode 2, the
    // removal is notified; a re-pointing that fails makes the status 3 after all that. Status 3,
    // nothing changed, for an unknown ID or another mode.
    void Remove(const std::string& id, int32_t mode, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes every dataset whose report can no longer be read, after telling the user which, and
    // notifies the removed ones at once. Status 3 when one of them could not be removed (the
    // others are), with its error information.
    void RemoveInvalids(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Lets the user pick a report in the server's object-selection dialog. Status 2 when the user
    // cancelled, 3 with the dialog's error information when it failed.
    void SelectDatasetObject(std::shared_ptr<IServerObject>& report, ErrorInfoPtr& errorInfo, RWStatus& status);

    // Terminates the datasets from the last to the first and lets the list and the document go.
    // Never raises.
    void Terminate(TerminateMode mode);

    // The face the host holds; the same object for as long as the host keeps it. Raises 91 before
    // Initialize and after Terminate.
    std::shared_ptr<CRWDatasetsFace> Face();

    // Makes `dataset` (a document's first) every layout's default, as the layouts' setter does,
    // whether or not recording is on; what the changes log is not kept (the caller clears the log).
    // Status 3 when a layout fails its change, every layout then as it was and nothing logged.
    RWStatus MakeEveryLayoutsDefault(const std::shared_ptr<CRWDataset>& dataset, ErrorInfoPtr& errorInfo);

private:
    static std::string AddDelimeters(const std::string& text);
    static bool IsDatasetValid(const std::shared_ptr<CRWDataset>& dataset);
    // The same as Item(id), for the dataset expected at a 1-based position; any position is taken.
    std::shared_ptr<CRWDataset> ItemAt(int32_t position, const std::string& id) const;
    // Appends a dataset under its ID; raises 457 when a dataset has it already.
    void Append(std::shared_ptr<CRWDataset> dataset);
    // How many metrics of the document go by that alias, counted until more than one.
    int32_t CountMetricsByAlias(const std::string& alias) const;

    // What the layouts built on a dataset lose before it goes, kept so that it can be given back.
    struct Cascade {
        std::unique_ptr<HeldRecords> dropped;  // what the cascade logged, held back
        std::vector<std::string> unboundFields;
    };
    // A new dataset read from the entry of the report `reportId`; null (the failure in `errorInfo`)
    // when there is no such entry or it cannot be read.
    std::shared_ptr<CRWDataset> ReadDataset(const IDatasetCollection& entries, const std::string& reportId,
                                            ErrorInfoPtr& errorInfo);
    // The layouts of the document in layout order.
    std::vector<std::shared_ptr<CRWLayout>> Layouts() const;
    // Whether the user agrees to remove the dataset `id` (mode 0's question).
    bool ConfirmRemoval(const std::string& id) const;
    // Drops, with recording on and its records held back, what the layouts built on dataset `id`.
    // Status 3 at the first failure, what went before it still dropped.
    RWStatus RunCascade(const std::string& id, Cascade& cascade, ErrorInfoPtr& errorInfo);
    // Gives back what RunCascade dropped: undoes its records through `batch` and binds the fields
    // again. A record that could not be undone leaves the cascade standing in part, which the
    // host call tells.
    void TakeBackCascade(EditBatch& batch, Cascade& cascade, const std::shared_ptr<IServerObject>& report);
    // Unbinds the grid/graph fields of every layout (panels included) fed by dataset `id`, and
    // keeps their IDs.
    void RemoveGridGraphFields(const std::string& id, std::vector<std::string>& unbound, ErrorInfoPtr& errorInfo,
                               RWStatus& status);
    // Removes the group-by levels and clears the detail sorts of the layouts whose default dataset
    // is `id`; a cleared list is logged (its "eSs" before and after).
    void RemoveSorts(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Points every layout whose default dataset is `id` at the definition's primary dataset (or
    // none); all are visited, the last failure decides.
    RWStatus RepointLayouts(const std::string& id, ErrorInfoPtr& errorInfo);
    // Takes the dataset out of the list and terminates it.
    void Drop(const std::string& id);

    CRWDocument* document_ = nullptr;  // the document owns its datasets
    std::vector<std::shared_ptr<CRWDataset>> datasets_;
    KeyMap<std::shared_ptr<CRWDataset>> byId_;  // by folded ID
    std::weak_ptr<CRWDatasetsFace> face_;
};

}  // namespace rw
