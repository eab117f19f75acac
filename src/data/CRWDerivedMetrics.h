#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/RWDoorway.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWDerivedMetrics.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDerivedMetricEntry.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDataset;
class CRWDocument;
class IDatasetDefinition;

// The metrics a document derives from one dataset. The list lives in the dataset's definition
// entry only; every question goes there, and every edit goes to the server's document instance.
// Its own members and the host's coincide, so it is its own face, and the host may keep it past
// its dataset and document: it holds both weakly, and once the dataset was removed or the
// document is gone every member answers its failure (91). Every host member passes the door
// first (RWOwnDoor); an edit is one host call of its own (RWHostEditStatus), so what the
// derived-metric editor does from inside is held as a handler's.
class CRWDerivedMetrics : public IZEPRWDerivedMetrics, private RWOwnDoor {
public:
    // Keeps the document and the dataset, both held by shared pointers. Status 1.
    void Initialize(CRWDocument& document, CRWDataset& dataset, ErrorInfoPtr& errorInfo,
                    RWStatus& status);
    // Releases the document and the dataset. Never raises.
    void Terminate();

    int32_t Count() override;
    std::shared_ptr<ITemplateUnit> Item(const Variant& index) override;
    // Whether a derived metric's object has exactly that ID; a failure is reported and answers
    // false.
    bool Exists(const std::string& metricId);
    // A new list of the derived metrics' objects in list order; a failure is reported and
    // answers null.
    std::shared_ptr<IServerObjectList> GetUnits();

    RWStatus Add(const Variant& reserved, ErrorInfoPtr& errorInfo) override;
    RWStatus AddSummaryMetric(int32_t functionCode, const std::string& metricId, ErrorInfoPtr& errorInfo) override;
    RWStatus Edit(const std::string& metricId, ErrorInfoPtr& errorInfo) override;
    RWStatus Remove(const std::string& metricId, ErrorInfoPtr& errorInfo) override;

private:
    // A lookup of the host's: a failure, the door's refusal among them, is reported and answers
    // `fallback`.
    template <class T, class Body>
    T Lookup(const char* procedure, T fallback, Body&& body);
    // An edit of the host's, answering its status: a refusal of the door answers 3 with it, and
    // the body runs traced as one host call on the document.
    template <class Body>
    RWStatus Change(const char* procedure, ErrorInfoPtr& errorInfo, Body&& body);
    // A name for a new metric that no derived metric of `entry` goes by (without regard to case):
    // the base name, then the base name numbered by this object's counter, which only grows.
    std::string GenerateMetricName(const std::shared_ptr<IDatasetDefinition>& entry);
    // The derived metric of `entry` whose object has exactly that ID; null when there is none.
    static std::shared_ptr<IDerivedMetricEntry> FindEntry(const std::shared_ptr<IDatasetDefinition>& entry,
                                                          const std::string& metricId);
    // The same; raises when there is none.
    static std::shared_ptr<IDerivedMetricEntry> EntryByID(const std::shared_ptr<IDatasetDefinition>& entry,
                                                          const std::string& metricId);
    // Runs the derived-metric editor on `metric` and `name`; `errorInfo` becomes what it hands
    // back. Answers its result.
    int32_t RunEditor(const std::shared_ptr<IDatasetDefinition>& entry, bool handEntry,
                      std::shared_ptr<IServerObject>& metric, std::string& name, ErrorInfoPtr& errorInfo);
    // Sends the new metric to the server and marks the document dirty when it is there.
    RWStatus AddToServer(const std::shared_ptr<IDatasetDefinition>& entry, const std::string& formula,
                         const std::string& name, bool summary, ErrorInfoPtr& errorInfo);
    void MarkDirtyWhenDone(RWStatus status);
    // The live dataset and the document; raise 91 once either is gone.
    std::shared_ptr<CRWDataset> Dataset() const;
    CRWDocument& Document() const;

    std::weak_ptr<CRWDocument> document_;
    std::weak_ptr<CRWDataset> dataset_;  // the dataset owns its derived metrics
    int32_t nameCounter_ = 0;
};

}  // namespace rw
