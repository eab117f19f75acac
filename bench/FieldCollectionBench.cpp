#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "FieldTable.h"
#include "PugixmlFloor.h"
#include "StripFields.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "fields/CRWFields.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWDocumentManipulator.h"

// The field collection of one strip of N fields: adding them one by one (also inside a host's
// batch, accepted or cancelled), pasting an "eFs" of N, removing them one by one and writing the
// collection's "eFs" next to pugixml printing the same bytes. Each run that adds or removes works
// on a document made for it outside the timed region.
namespace rw {
namespace {

using bench::StripFields;

// Runs `timed` once per iteration on a strip that `prepare` set up outside the timed region; the
// strip is let go outside it too.
template <class Prepare, class Timed>
void OnFreshStrips(benchmark::State& state, Prepare&& prepare, Timed&& timed) {
    bench::KeepFreedMemory();
    RWRuntime::ResetForThread();
    std::optional<StripFields> strip;
    // One round before the timed ones: the first pages a process's heap takes cost far more on a
    // virtual machine than the work done in them (as in bench/TimedMaking.h).
    strip.emplace();
    auto warmUp = prepare(*strip);
    bench::MergeFreedChunks();
    timed(*strip, warmUp);
    for (auto _ : state) {
        state.PauseTiming();
        strip.reset();
        strip.emplace();
        auto prepared = prepare(*strip);
        bench::MergeFreedChunks();
        state.ResumeTiming();
        timed(*strip, prepared);
    }
    strip.reset();
    state.SetComplexityN(state.range(0));
}

// Opens a batch as the host does; answers its id.
std::string OpenHostBatch(StripFields& strip) {
    std::string id;
    strip.Document().DocumentManipulator(false)->EnableManipulator(id, strip.Errors(), strip.Status());
    strip.Check();
    return id;
}

void BM_FieldsAddOneByOne(benchmark::State& state) {
    OnFreshStrips(
        state, [](StripFields&) { return 0; },
        [&](StripFields& strip, int) {
            for (int64_t n = 0; n < state.range(0); ++n) strip.AddText(n);
        });
}
BENCHMARK(BM_FieldsAddOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The same inside one batch the host opened and accepts: each addition reads back from the
// definition what it sent, so the batch costs what the additions alone do.
void BM_FieldsAddOneByOneInAHostBatch(benchmark::State& state) {
    OnFreshStrips(
        state,
        OpenHostBatch,
        [&](StripFields& strip, const std::string& id) {
            for (int64_t n = 0; n < state.range(0); ++n) strip.AddText(n);
            strip.Document().DocumentManipulator(false)->AcceptPendingManipulations(id, strip.Errors(), strip.Status());
            strip.Check();
        });
}
BENCHMARK(BM_FieldsAddOneByOneInAHostBatch)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The same batch cancelled by the host: the cancel takes the N additions back through the undo
// log, one undo of N steps, and commits what that sent.
void BM_FieldsAddOneByOneInACancelledHostBatch(benchmark::State& state) {
    OnFreshStrips(
        state,
        OpenHostBatch,
        [&](StripFields& strip, const std::string&) {
            for (int64_t n = 0; n < state.range(0); ++n) strip.AddText(n);
            strip.Document().DocumentManipulator(false)->CancelPendingManipulations(strip.Errors(), strip.Status());
            strip.Check();
            if (strip.Fields().Count() != 0) throw RWError(5, "the cancel kept fields");
        });
}
BENCHMARK(BM_FieldsAddOneByOneInACancelledHostBatch)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// An "eFs" of N texts pasted into an empty strip (new IDs and names, each field logged).
void BM_FieldsPaste(benchmark::State& state) {
    RWRuntime::ResetForThread();
    XMLDOMDocument payload;
    {
        StripFields source;
        source.AddTexts(state.range(0));
        payload.LoadXML(source.XML());
    }
    const XMLDOMElement element = payload.DocumentElement();
    OnFreshStrips(
        state, [](StripFields&) { return 0; },
        [&](StripFields& strip, int) {
            strip.Fields().LoadFromXML(3, element, strip.Errors(), strip.Status());
            strip.Check();
        });
}
BENCHMARK(BM_FieldsPaste)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Every field of N removed one by one, each as one undo step: `order` puts the rows (back to
// front as made) in the order of removal.
template <class Order>
void RemoveOneByOne(benchmark::State& state, Order&& order) {
    OnFreshStrips(
        state,
        [&](StripFields& strip) {
            auto rows = strip.AddTexts(state.range(0));
            order(rows);
            return rows;
        },
        [](StripFields& strip, const std::vector<int32_t>& rows) {
            for (const int32_t row : rows) {
                if (strip.Fields().Remove(row, true, strip.Errors()) != RWStatus::Done)
                    throw RWError(5, "a field could not be removed");
            }
        });
}

// The front-most field each time, as a host deleting what it drew last.
void BM_FieldsRemoveFrontMost(benchmark::State& state) {
    RemoveOneByOne(state, [](std::vector<int32_t>& rows) { std::reverse(rows.begin(), rows.end()); });
}
BENCHMARK(BM_FieldsRemoveFrontMost)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A thousand fields of N removed at random places in the z-order: the time per removal should not
// grow with N.
void BM_FieldsRemoveThousandAtRandom(benchmark::State& state) {
    RemoveOneByOne(state, [](std::vector<int32_t>& rows) {
        std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
        rows.resize(std::min<size_t>(rows.size(), 1000));
    });
}
BENCHMARK(BM_FieldsRemoveThousandAtRandom)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Into one buffer that keeps its size from one pass to the next, as the floor's reserved string.
void BM_FieldsSaveToXML(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripFields strip;
    strip.AddTexts(state.range(0));
    CRWStringConcatenator buffer;
    strip.Save(buffer);
    for (auto _ : state) {
        buffer.Reset();
        strip.Save(buffer);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FieldsSaveToXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The floor: pugixml printing the same bytes into a reserved string.
void BM_FieldsXMLPrintFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripFields strip;
    strip.AddTexts(state.range(0));
    const std::string xml = strip.XML();
    pugi::xml_document parsed;
    bench::ParseFloor(parsed, xml);
    for (auto _ : state) benchmark::DoNotOptimize(bench::PrintFloor(parsed, xml.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FieldsXMLPrintFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
