#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "FieldTable.h"
#include "editing/CRWDocumentSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerBuilder.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/IPropertySets.h"

// The template and the autostyle of grid/graphs among N in one strip of a loaded document, read
// a fixed number of times per run, spread over all N through one re-pointed handle: the time per
// read must not grow with N (the node, the template's style and the style are found by key).
namespace rw {
namespace {

constexpr int64_t kReads = 10000;

struct GridGraphs {
    explicit GridGraphs(int64_t count) {
        RWRuntime::ResetForThread();
        modRWProperties::Initialize();
        server::BandedDefinition banded = builder.AddBandedDefinition("Grids");
        auto session = builder.NewSession();
        document->Construct(nullptr, errorInfo, status);
        document->Load(session, banded.definition, false, errorInfo, status);
        if (status != RWStatus::Done) throw RWError(5, "the document could not be loaded");
        const auto strip = document->Layouts()->ItemByIndex(1)->Subsections()->ItemByIndex(1);
        table = strip->Fields()->Data();
        server::CNodeBuilder stripNode(banded.definition, banded.definition->NodeIn(strip->COMTreeType(), strip->COMKey()),
                                       builder.Server()->Formats());
        const auto style = builder.AddObject(server::kTypeAutostyle, "Style");
        for (int64_t n = 0; n < count; ++n) {
            int32_t row = -1;
            table->AddNew(RWFieldType::GridGraph, row, errorInfo, 0, status);
            const auto shown = builder.AddObject(server::kTypeTemplate, "T");
            shown->PropertySets()->Item("Template Formatting")->Item("SelectedAutostyleID")->SetValue(Variant(style->ID()));
            auto node = stripNode.Child(server::kNodeTemplate, 0);
            node.Node()->SetContent(shown);
            table->SetCOMKey(row, node.Key());
        }
        grid->Initialize(*document, table, 0, errorInfo, status);
        if (status != RWStatus::Done) throw RWError(5, "the grid/graphs could not be made");
    }

    server::CServerBuilder builder;
    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<CRWFieldsData> table;
    std::shared_ptr<CRWFieldGridGraph> grid = std::make_shared<CRWFieldGridGraph>();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

template <class Read>
void ReadSpread(benchmark::State& state, Read&& read) {
    GridGraphs fields(state.range(0));
    const int64_t count = state.range(0);
    int64_t done = 0;
    for (auto _ : state) {
        for (int64_t step = 0; step < kReads; ++step, ++done) {
            fields.grid->Reset(fields.table, static_cast<int32_t>(done % count));
            if (!read(*fields.grid)) state.SkipWithError("nothing was found");
        }
    }
    state.SetItemsProcessed(state.iterations() * kReads);
    state.SetComplexityN(state.range(0));
}

void BM_GridGraphTemplate(benchmark::State& state) {
    ReadSpread(state, [](CRWFieldGridGraph& grid) { return grid.Template() != nullptr; });
}

void BM_GridGraphAutoStyle(benchmark::State& state) {
    ReadSpread(state, [](CRWFieldGridGraph& grid) { return grid.AutoStyle() != nullptr; });
}

// The providers a grid/graph of a strip of N grid/graphs may take: one walk of the layout, linear
// in its fields.
void BM_GridGraphValidSDPs(benchmark::State& state) {
    GridGraphs fields(state.range(0));
    // The strip may be one of the document's page strips, which follow the layout shown.
    fields.document->Selection()->SetCurrentLayout(fields.document->Layouts()->ItemByIndex(1));
    const auto found = [&] {
        CRWFieldsCollection providers;
        providers.Initialize(fields.document, fields.errorInfo, fields.status);
        fields.grid->GetValidSDPs(providers, fields.errorInfo, fields.status);
        return fields.status == RWStatus::Done && providers.Count() == state.range(0) - 1;
    };
    // One untimed walk warms the heap: at 100k a single run is timed.
    bench::KeepFreedMemory();
    found();
    for (auto _ : state) {
        if (!found()) state.SkipWithError("the providers were not found");
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_GridGraphTemplate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridGraphAutoStyle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridGraphValidSDPs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
