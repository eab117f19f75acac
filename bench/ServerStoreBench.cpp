#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "PugixmlFloor.h"
#include "TimedMaking.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/server/ServerConstants.h"

// The server's store writing and reading the whole server as text, next to pugixml printing and
// parsing the same bytes.
namespace rw::server {
namespace {

// A server whose one definition holds N text fields in its detail band.
struct StoredServer {
    explicit StoredServer(int64_t count) {
        auto group = banded.detail.FieldGroup();
        for (int64_t i = 0; i < count; ++i) {
            group.Field(kControlText, std::string("Text ").append(std::to_string(i)),
                        std::string("Text").append(std::to_string(i + 1)));
        }
        text = CServerStore::SaveToText(*builder.Server());
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::string text;
};

void BM_ServerStoreSave(benchmark::State& state) {
    StoredServer stored(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CServerStore::SaveToText(*stored.builder.Server()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.text.size()));
}
BENCHMARK(BM_ServerStoreSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ServerStorePrintFloor(benchmark::State& state) {
    StoredServer stored(state.range(0));
    pugi::xml_document parsed;
    bench::ParseFloor(parsed, stored.text);
    for (auto _ : state) benchmark::DoNotOptimize(bench::PrintFloor(parsed, stored.text.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.text.size()));
}
BENCHMARK(BM_ServerStorePrintFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ServerStoreLoad(benchmark::State& state) {
    StoredServer stored(state.range(0));
    std::shared_ptr<CServer> loaded;
    bench::TimeMaking(state, loaded, [&] { return CServerStore::LoadFromText(stored.text); });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.text.size()));
}
BENCHMARK(BM_ServerStoreLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ServerStoreParseFloor(benchmark::State& state) {
    StoredServer stored(state.range(0));
    std::unique_ptr<pugi::xml_document> parsed;
    bench::TimeMaking(state, parsed, [&] {
        auto document = std::make_unique<pugi::xml_document>();
        benchmark::DoNotOptimize(bench::ParseFloor(*document, stored.text));
        return document;
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.text.size()));
}
BENCHMARK(BM_ServerStoreParseFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw::server
