#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "FieldsDefinition.h"
#include "PugixmlFloor.h"
#include "TimedMaking.h"
#include "core/RWRuntime.h"
#include "platform/server/CServerStore.h"

// The server's store writing and reading the whole server as text, next to pugixml printing and
// parsing the same bytes.
namespace rw::server {
namespace {

// A server whose one definition holds N text fields, ten to a strip, as the library saved them.
struct StoredServer {
    static constexpr int64_t kPerStrip = 10;
    explicit StoredServer(int64_t count) : definition(count, kPerStrip) {
        text = CServerStore::SaveToText(*definition.Builder().Server());
    }
    CServer& Server() { return *definition.Builder().Server(); }

    bench::FieldsDefinition definition;
    std::string text;
};

// The text alone, the server that wrote it let go: a load (or a parse) measured beside that server
// takes its memory from the holes its making left, and measures that heap more than itself
// (docs/performance.md).
std::string StoredText(int64_t count) { return StoredServer(count).text; }

void BM_ServerStoreSave(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StoredServer stored(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CServerStore::SaveToText(stored.Server()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.text.size()));
}
BENCHMARK(BM_ServerStoreSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ServerStorePrintFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StoredServer stored(state.range(0));
    pugi::xml_document parsed;
    bench::ParseFloor(parsed, stored.text);
    for (auto _ : state) benchmark::DoNotOptimize(bench::PrintFloor(parsed, stored.text.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.text.size()));
}
BENCHMARK(BM_ServerStorePrintFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ServerStoreLoad(benchmark::State& state) {
    RWRuntime::ResetForThread();
    const std::string text = StoredText(state.range(0));
    std::shared_ptr<CServer> loaded;
    bench::TimeMaking(state, loaded, [&] { return CServerStore::LoadFromText(text); });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ServerStoreLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ServerStoreParseFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    const std::string text = StoredText(state.range(0));
    std::unique_ptr<pugi::xml_document> parsed;
    bench::TimeMaking(state, parsed, [&] {
        auto document = std::make_unique<pugi::xml_document>();
        benchmark::DoNotOptimize(bench::ParseFloor(*document, text));
        return document;
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ServerStoreParseFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw::server
