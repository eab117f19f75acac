#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "FieldTable.h"
#include "core/modCommonFunctions.h"
#include "fields/CRWFields.h"
#include "fields/gridgraph/CRWAutostyle.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using namespace server;

// The units of a dataset whose working set holds `count` attributes and metrics in turn.
void BM_GetDatasetUnits(benchmark::State& state) {
    RWRuntime::ResetForThread();
    CServerBuilder builder;
    const auto report = builder.AddReport("Large");
    for (int64_t i = 0; i < state.range(0); ++i) {
        const std::string name = "Object " + std::to_string(i);
        auto object = i % 2 == 0 ? builder.AddObject(kTypeAttribute, name) : builder.AddObject(kTypeMetric, name);
        object->SetSubtype(i % 2 == 0 ? 3072 : 1024);
        report->AddWorkingSetObject(object, name);
    }
    const auto session = builder.NewSession();
    const auto listed = [&] {
        std::shared_ptr<IServerObjectList> units;
        ErrorInfoPtr info;
        const bool done = GetDatasetUnits(session, report, units, info) == RWStatus::Done;
        benchmark::DoNotOptimize(units);
        return done;
    };
    // One untimed call warms the heap: no size times the first touch of its pages.
    bench::KeepFreedMemory();
    listed();
    for (auto _ : state) {
        if (!listed()) state.SkipWithError("no units");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetDatasetUnits)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A style applied to a layout whose report header holds `count` text fields.
void BM_ApplyAutostyle(benchmark::State& state) {
    RWRuntime::ResetForThread();
    CServerBuilder builder;
    const auto target = builder.AddBandedDefinition("Target");
    auto style = builder.AddBandedDefinition("Style");
    style.reportHeader.Field(3, "key");
    const auto session = builder.NewSession();
    auto face = ZEPRWFactory::Create()->NewZEPRWDocument();
    auto document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    face->Load(session, target.definition, false, info, status);
    if (status != RWStatus::Done) throw RWError(info->Number(), info->Description());
    auto& layout = *document->Layouts()->ItemByIndex(1);
    auto& fields = *layout.ReportHeader()->Subsections()->ItemByIndex(1)->Fields();
    for (int64_t i = 0; i < state.range(0); ++i) {
        int32_t row = -1;
        fields.AddText("t", static_cast<double>(i % 50) * 0.1, static_cast<double>(i / 50) * 0.1, 0.1, 0.1, row, info);
    }
    // Each application leaves an undo step of N records: the step goes outside the timed region,
    // or every run would style a document with a longer history than the last. One untimed
    // application first warms the heap (at 100k a single run is timed).
    bench::KeepFreedMemory();
    const auto apply = [&] {
        return CRWAutostyle().ApplyAutostyle(*document, layout, style.definition, info) == RWStatus::Done;
    };
    const auto forget = [&] {
        document->UndoStack()->Clear();
        bench::MergeFreedChunks();
    };
    apply();
    forget();
    for (auto _ : state) {
        if (!apply()) state.SkipWithError("not styled");
        state.PauseTiming();
        forget();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    document->Terminate();
}
BENCHMARK(BM_ApplyAutostyle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
