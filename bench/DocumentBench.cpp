#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "DocumentPaths.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {
namespace {

using namespace server;

// A definition that grows with what the document reads so far: `count` datasets, and `count`
// subsections in the detail for the walk that cleans the definition before the first edit.
struct LargeDefinition {
    explicit LargeDefinition(int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            banded.definition->OwnDatasets()->Add(builder.AddReport(std::string("Report ").append(std::to_string(i))), i == 0);
            banded.body.Subsection();
        }
        // Saved once, so that loads read a definition of the current version.
        Loaded()->Save(Variant());
    }
    std::shared_ptr<IZEPRWDocument> Loaded() { return bench::LoadedDocument(session, banded.definition); }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::shared_ptr<IServerSession> session = builder.NewSession();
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

// The first manipulator access after a load or a save walks the three trees once.
void BM_FirstManipulatorAccess(benchmark::State& state) {
    RWRuntime::ResetForThread();
    LargeDefinition definition(state.range(0));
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
