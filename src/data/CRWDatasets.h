#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDataset;
class CRWDatasetsFace;
class CRWDocument;
class CRWStringConcatenator;

// The document's datasets in order of loading, keyed by dataset ID without regard to case
// (hashed). The members with a status answer 3 with `errorInfo` when a step fails.
class CRWDatasets : public virtual IUnknown, public std::enable_shared_from_this<CRWDatasets> {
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
    // Empties the list without terminating the datasets or telling the server. Never raises.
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
    // Terminates the datasets from the last to the first and lets the list and the document go.
    // Never raises.
    void Terminate(TerminateMode mode);

    // The face the host holds; the same object for as long as the host keeps it.
    std::shared_ptr<CRWDatasetsFace> Face();

private:
    static std::string AddDelimeters(const std::string& text);
    static bool IsDatasetValid(const std::shared_ptr<CRWDataset>& dataset);
    // Appends a dataset under its ID; raises 457 when a dataset has it already.
    void Append(std::shared_ptr<CRWDataset> dataset);
    // How many metrics of the document go by that alias, counted until more than one.
    int32_t CountMetricsByAlias(const std::string& alias) const;

    CRWDocument* document_ = nullptr;  // the document owns its datasets
    std::vector<std::shared_ptr<CRWDataset>> datasets_;
    std::unordered_map<std::string, std::shared_ptr<CRWDataset>> byId_;  // by folded ID
    std::weak_ptr<CRWDatasetsFace> face_;
};

}  // namespace rw
