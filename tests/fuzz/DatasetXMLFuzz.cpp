// The reader of dataset records: the replay of an added dataset, which re-adds the report that the
// "aOID" of an "eDS" record names. A refused text answers 3 and changes neither the document's
// datasets nor the server's; an accepted one adds exactly the dataset it names, which the next
// input does not see.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDocuments.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "editing/modRWExecuteCommand.h"
#include "platform/host/CNameValueList.h"
#include "platform/server/CServerObject.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWCommand.h"
#include "tracking/RWCommandType.h"

namespace {

using namespace rw;
using rw::fuzz::Require;

// A loaded document without datasets on a server that holds two reports and an object of another
// type.
struct DatasetDocument : fuzz::LoadedDocument {
    DatasetDocument() { Load(banded); }

    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<server::CReport> costs = builder.AddReport("Costs");
    std::shared_ptr<server::CServerObject> metric = builder.AddObject(server::kTypeMetric, "Revenue");
    std::shared_ptr<server::CAttribute> region = builder.AddAttribute("Region");
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales by region", {{region}});
};

DatasetDocument& Fixture() {
    static DatasetDocument document;
    return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& fixture = Fixture();
    auto& datasets = *fixture.document->Datasets();
    auto& entries = *fixture.banded.definition->OwnDatasets();
    const std::string text = rw::fuzz::TextOf(data, size);

    auto params = std::make_shared<CNameValueList>();
    params->Add("PARAM_DATASETID", Variant(std::string()));
    params->Add("PARAM_DATASETDATA", Variant(text));
    CRWCommand command;
    command.Initialize(fixture.document, static_cast<int32_t>(RWCommandType::AddDataset), params);
    Variant reserved;
    ErrorInfoPtr errorInfo;
    const RWStatus replayed = ExecuteUndoCommand(*fixture.document, command, reserved, errorInfo);
    Require(datasets.Count() == entries.Count(), "the list and the server's datasets stay in step");
    Require(replayed == RWStatus::Done || datasets.Count() == 0, "a failed add replay adds nothing");
    if (datasets.Count() == 0) return 0;

    Require(datasets.Count() == 1, "one record adds one dataset");
    const auto added = datasets.ItemByIndex(1);
    Require(added->ID() == fixture.sales->ID() || added->ID() == fixture.costs->ID(), "only a report is added");
    RWStatus removed = RWStatus::Failed;
    datasets.Remove(added->ID(), 1, errorInfo, removed);
    Require(removed == RWStatus::Done && datasets.Count() == 0 && entries.Count() == 0,
            "the added dataset goes again");
    return 0;
}
