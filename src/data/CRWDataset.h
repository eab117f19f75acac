#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IRWHostFaced.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

class CRWDatasetFace;
class CRWDerivedMetrics;
class CRWDocument;
class CRWStringConcatenator;

// One object of a dataset's working set, under the alias the working set shows it by.
struct DatasetObjectRecord {
    std::shared_ptr<IServerObject> Object;
    std::string Alias;
};

// One dataset of the document: a server report used as a data source, standing for one entry of
// the definition's dataset list. Its working-set objects are read once, when it is initialised;
// object IDs compare exactly. The lookups answer in constant time from maps kept beside the
// records.
class CRWDataset : public virtual IUnknown,
                   public IRWHostFaced,
                   public RWLifetime,
                   public std::enable_shared_from_this<CRWDataset> {
public:
    // Takes the entry's report, its ID and name, makes the derived metrics and reads the working
    // set. Status 3 with `errorInfo` when the report, its instance or its working set cannot be
    // read; the records read so far are dropped.
    void Initialize(CRWDocument& document, const std::shared_ptr<IDatasetDefinition>& entry,
                    ErrorInfoPtr& errorInfo, RWStatus& status);

    // The entry of the definition's dataset list whose report has this dataset's ID; null when
    // there is none. A failure (no document, no definition) raises to the caller.
    std::shared_ptr<IDatasetDefinition> DatasetDefinition();
    const std::shared_ptr<CRWDerivedMetrics>& DerivedMetrics() const { return derivedMetrics_; }
    const std::string& ID() const { return id_; }
    // Always 0: nothing sets a join behaviour, so a new value is accepted and ignored.
    int32_t JoinBehavior() const { return 0; }
    void SetJoinBehavior(int32_t) {}
    const std::string& Name() const { return name_; }
    // The report; null after Terminate.
    const std::shared_ptr<IServerObject>& Object() const { return object_; }
    // The working-set records less the objects of type 10, in working-set order.
    const std::vector<DatasetObjectRecord>& DatasetObjects() const { return records_; }

    // Whether a record, or else a derived metric of the definition entry, has the object's ID.
    // A failure is reported and answers what was found so far (false).
    bool Exists(const std::shared_ptr<IServerObject>& object);
    // The record's alias, else the name of the derived metric of that ID, else "". A failure is
    // reported and answers "".
    std::string GetAlias(const std::shared_ptr<IServerObject>& object);
    // The report instance the document instance keeps for this dataset; a failure is reported
    // and answers null.
    std::shared_ptr<IReportInstance> GetReportInstance();
    // The first unit (see GetWorkingSetUnits) of that ID; null when none matches or on a
    // failure, which is reported.
    std::shared_ptr<IServerObject> GetUnit(const std::string& id);
    // A new list of the records' objects less those of type 14 and the embedded ones; derived
    // metrics are not units. A failure is reported and answers the list built so far.
    std::shared_ptr<IServerObjectList> GetWorkingSetUnits();
    // The object of that ID and server object type among the units of the report's template:
    // attributes (12), custom groups (1), consolidations (47), and for metrics (4) the metrics of
    // the first metrics unit. Null when none matches; raises when the template cannot be read.
    std::shared_ptr<IServerObject> GetVKBObjectFromTemplate(const std::string& objectId,
                                                            int32_t objectType);

    // How many metrics (type 4) of the working set go by that alias, compared without regard to
    // case.
    int32_t CountMetricsWithAlias(const std::string& alias) const;

    // Writes nothing into the entry: status 1.
    void Save(const std::shared_ptr<IDatasetDefinition>& entry, ErrorInfoPtr& errorInfo,
              RWStatus& status);
    // Appends the dataset's "eDS" record. Status 3 with `errorInfo` when the report is gone or
    // the append fails.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The same inside the collection's traced walk: no trace lines of its own, a failure reported
    // as SaveToXML reports it.
    RWStatus SaveToXMLInWalk(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo);
    // Releases the derived metrics, the document and the report; the ID, the name and the
    // records stay, but the host's faces of the dataset refuse from then on. Never raises.
    void Terminate(TerminateMode mode);

    // The owning document; raises 91 before Initialize and after Terminate.
    CRWDocument& Document() const;
    // The face the host holds; the same object for as long as the host keeps it. Raises 91 after
    // Terminate.
    std::shared_ptr<CRWDatasetFace> Face();
    UnknownPtr HostFace() override;

private:
    // The body of SaveToXML, raising its failures.
    RWStatus AppendXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo);
    void LoadDatasetObjects(ErrorInfoPtr& errorInfo, RWStatus& status);
    const DatasetObjectRecord* FindRecord(const std::string& id) const;
    // The derived metric of the definition entry with that ID; null when there is none.
    std::shared_ptr<IServerObject> FindDerivedMetric(const std::string& id);

    CRWDocument* document_ = nullptr;  // the document owns its datasets
    std::shared_ptr<IServerObject> object_;
    std::string id_;
    std::string name_;
    std::shared_ptr<CRWDerivedMetrics> derivedMetrics_;
    std::vector<DatasetObjectRecord> records_;
    // The first record and the first unit of each object ID (kNone: no unit), under one key.
    struct Positions {
        std::size_t record;
        std::size_t unit;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::unordered_map<std::string, Positions> positions_;
    // Folded alias → metrics of the working set, counted on first use.
    mutable std::unordered_map<std::string, int32_t> metricAliases_;
    mutable bool metricAliasesCounted_ = false;
    std::vector<std::shared_ptr<IServerObject>> units_;
    // The template's objects by type and ID, read on first use: the report is never re-read.
    std::unordered_map<std::string, std::shared_ptr<IServerObject>> templateObjects_;
    bool templateRead_ = false;
    std::weak_ptr<CRWDatasetFace> face_;  // the host keeps it alive
};

}  // namespace rw
