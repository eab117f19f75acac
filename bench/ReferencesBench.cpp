#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "FieldTable.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/gridgraph/CRWGridGraphTarget.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWSDP.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerBuilder.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"

// The reference registry over N grid/graphs of one strip: every one but the first is a provider
// of the first (one widget with N - 1 providers) and a target of the second's metrics (one unit
// acting on N - 2 fields), the two largest clusters a document can hold. Each run starts from a
// registry built outside the timed region.
namespace rw {
namespace {

struct ReferencedGridGraphs {
    explicit ReferencedGridGraphs(int64_t count) {
        RWRuntime::ResetForThread();
        modRWProperties::Initialize();
        server::BandedDefinition banded = builder.AddBandedDefinition("Grids");
        document->Construct(nullptr, errorInfo, status);
        document->Load(builder.NewSession(), banded.definition, false, errorInfo, status);
        if (status != RWStatus::Done) throw RWError(5, "the document could not be loaded");
        const auto strip = document->Layouts()->ItemByIndex(1)->Subsections()->ItemByIndex(1);
        table = strip->Fields()->Data();
        server::CNodeBuilder stripNode(banded.definition, banded.definition->NodeIn(strip->COMTreeType(), strip->COMKey()),
                                       builder.Server()->Formats());
        for (int64_t n = 0; n < count; ++n) {
            int32_t row = -1;
            table->AddNew(RWFieldType::GridGraph, row, errorInfo, 0, status);
            auto node = stripNode.Child(server::kNodeTemplate, 0);
            table->SetCOMKey(row, node.Key());
            ids.push_back(table->ID(row));
            keys.push_back(node.Key());
        }
        references = std::dynamic_pointer_cast<CRWReferences>(document->References());
    }

    // A registry holding the references, each made from the target's ID or, `byKey`, from its
    // node key alone.
    void Fill(bool byKey) {
        references->Terminate(TerminateMode::Field);
        references->Construct(*document, errorInfo, status);
        for (std::size_t n = 1; n < ids.size(); ++n) {
            // Hidden as providers are, so that every run shows each one again as it goes.
            table->SetVisible(static_cast<int32_t>(n), false);
            auto provider = std::make_shared<CRWSDP>();
            if (byKey) provider->Construct1(ids[0], keys[n], errorInfo, status);
            else provider->Construct2(ids[0], ids[n], errorInfo, status);
            references->Add(provider);
            if (n < 2) continue;
            auto target = std::make_shared<CRWGridGraphTarget>();
            if (byKey) target->ConstructByNodeKey(*document, ids[1], "", keys[n], errorInfo, status);
            else target->ConstructByTargetID(*document, ids[1], "", ids[n], errorInfo, status);
            references->Add(target);
        }
    }

    server::CServerBuilder builder;
    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<CRWFieldsData> table;
    std::shared_ptr<CRWReferences> references;
    std::vector<std::string> ids;
    std::vector<std::string> keys;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

// Runs `timed` on a registry `Fill` made afresh (with `byKey`) before each run, after one untimed
// round that warms the heap: at 100k a single run is timed, which would otherwise pay the first
// touch of every page its work takes.
template <class Timed>
void OverFreshRegistry(benchmark::State& state, bool byKey, Timed&& timed) {
    bench::KeepFreedMemory();
    ReferencedGridGraphs fields(state.range(0));
    fields.Fill(byKey);
    timed(fields);
    for (auto _ : state) {
        state.PauseTiming();
        fields.Fill(byKey);
        bench::MergeFreedChunks();
        state.ResumeTiming();
        timed(fields);
    }
    state.SetComplexityN(state.range(0));
}

// The load's last step: every reference read with a node key gets its field's ID.
void BM_ReferencesFinalizeLoad(benchmark::State& state) {
    OverFreshRegistry(state, true, [&](ReferencedGridGraphs& fields) {
        fields.references->FinalizeLoad(fields.errorInfo, fields.status);
        if (fields.status != RWStatus::Done) state.SkipWithError("the references were not resolved");
    });
}

// The "eRs" element of every field, as a save of all fields writes them.
void BM_ReferencesSaveToXMLOfEveryField(benchmark::State& state) {
    OverFreshRegistry(state, false, [&](ReferencedGridGraphs& fields) {
        std::size_t length = 0;
        for (const auto& id : fields.ids) length += fields.references->SaveToXML(id).size();
        benchmark::DoNotOptimize(length);
    });
}

// Every field removed, the last first, as the field store removes one: its element written, then
// the references to it and those it makes dropped, each told.
void BM_ReferencesRemoveEveryField(benchmark::State& state) {
    OverFreshRegistry(state, false, [&](ReferencedGridGraphs& fields) {
        for (auto id = fields.ids.rbegin(); id != fields.ids.rend(); ++id) {
            benchmark::DoNotOptimize(fields.references->SaveToXML(*id));
            fields.references->RemoveByTargetObject(*id);
            fields.references->RemoveByReferringObject(*id);
        }
    });
}

BENCHMARK(BM_ReferencesFinalizeLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferencesSaveToXMLOfEveryField)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferencesRemoveEveryField)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
