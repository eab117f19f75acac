#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "DocumentPaths.h"
#include "FieldsDefinition.h"
#include "HeapMeter.h"
#include "TimedMaking.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {
namespace {

using namespace server;

// A definition of `count` datasets, each of which the document reads when it loads.
struct LargeDefinition {
    explicit LargeDefinition(int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            banded.definition->OwnDatasets()->Add(builder.AddReport(std::string("Report ").append(std::to_string(i))), i == 0);
        }
        // Saved once, so that loads read a definition of the current version.
        Loaded()->Save(Variant());
    }
    std::shared_ptr<IZEPRWDocument> Loaded() { return bench::LoadedDocument(session, banded.definition); }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::shared_ptr<IServerSession> session = builder.NewSession();
};

// A document of `count` text fields, ten to a strip, saved once.
struct TenFieldsAStrip : bench::FieldsDefinition {
    static constexpr int64_t kPerStrip = 10;
    explicit TenFieldsAStrip(int64_t count, bool saved = true) : FieldsDefinition(count, kPerStrip, saved) {}
};

void BM_DocumentLoad(benchmark::State& state) { bench::DocumentLoadPath<LargeDefinition>(state); }
BENCHMARK(BM_DocumentLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DocumentSave(benchmark::State& state) { bench::DocumentSavePath<LargeDefinition>(state); }
BENCHMARK(BM_DocumentSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DocumentSaveToXML(benchmark::State& state) { bench::DocumentSaveToXMLPath<LargeDefinition>(state); }
BENCHMARK(BM_DocumentSaveToXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Nothing in the library reads this text back, so no parsing floor stands beside it.
void BM_DocumentXMLPrintFloor(benchmark::State& state) { bench::DocumentXMLPrintFloor<LargeDefinition>(state); }
BENCHMARK(BM_DocumentXMLPrintFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DocumentLoadFields(benchmark::State& state) {
    bench::DocumentLoadPath<TenFieldsAStrip>(state);
    bench::Sized(state, state.range(0));
}
BENCHMARK(BM_DocumentLoadFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Beside the time, what the server holds per field: the heap the document's first save adds
// (each field's format given what the save writes), and the heap of a server read from the
// store file that save gives (the whole definition: nodes, fields, formats and their values).
void BM_DocumentSaveFields(benchmark::State& state) {
    RWRuntime::ResetForThread();
    const double fields = static_cast<double>(state.range(0));
    TenFieldsAStrip definition(state.range(0), false);
    auto document = definition.Loaded();
    {
        bench::HeapMeter meter;
        document->Save(Variant());
        state.counters["first_save_heap_per_field"] = static_cast<double>(meter.LiveBytes()) / fields;
    }
    for (auto _ : state) benchmark::DoNotOptimize(document->Save(Variant()));
    bench::Sized(state, state.range(0));
    const std::string stored = server::CServerStore::SaveToText(*definition.Builder().Server());
    state.counters["store_text_bytes_per_field"] = static_cast<double>(stored.size()) / fields;
    bench::HeapMeter meter;
    const auto reread = server::CServerStore::LoadFromText(stored);
    state.counters["server_heap_per_field"] = static_cast<double>(meter.LiveBytes()) / fields;
}
BENCHMARK(BM_DocumentSaveFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The first manipulator access after a load or a save walks the three trees once.
void BM_FirstManipulatorAccess(benchmark::State& state) {
    RWRuntime::ResetForThread();
    TenFieldsAStrip definition(state.range(0));
    auto face = definition.Loaded();
    auto document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    for (auto _ : state) {
        state.PauseTiming();
        face->Save(Variant());
        state.ResumeTiming();
        benchmark::DoNotOptimize(document->DocumentManipulator(false));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstManipulatorAccess)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
