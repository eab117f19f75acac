#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <memory>
#include <string>

#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/server/ServerConstants.h"

// The server store's save and load of a server with a definition of `count` fields, next to
// pugixml printing and parsing the same file: the floors they are held to.

namespace rw::server {
namespace {

struct LargeServer {
    explicit LargeServer(int64_t count) {
        for (int64_t i = 0; i < count; ++i) banded.detail.Field(kControlText, "Revenue & cost " + std::to_string(i));
        text = CServerStore::SaveToText(*builder.Server());
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::string text;
};

struct StringWriter : pugi::xml_writer {
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

void BM_StoreSave(benchmark::State& state) {
    LargeServer large(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CServerStore::SaveToText(*large.builder.Server()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(large.text.size()));
}
BENCHMARK(BM_StoreSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StoreSavePugixmlFloor(benchmark::State& state) {
    LargeServer large(state.range(0));
    pugi::xml_document document;
    document.load_buffer(large.text.data(), large.text.size());
    for (auto _ : state) {
        StringWriter writer;
        writer.text.reserve(large.text.size());
        document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
        benchmark::DoNotOptimize(writer.text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(large.text.size()));
}
BENCHMARK(BM_StoreSavePugixmlFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StoreLoad(benchmark::State& state) {
    LargeServer large(state.range(0));
    for (auto _ : state) {
        auto server = CServerStore::LoadFromText(large.text);
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(large.text.size()));
}
BENCHMARK(BM_StoreLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StoreLoadPugixmlFloor(benchmark::State& state) {
    LargeServer large(state.range(0));
    pugi::xml_document document;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.load_buffer(large.text.data(), large.text.size(), pugi::parse_default,
                                                      pugi::encoding_utf8));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(large.text.size()));
}
BENCHMARK(BM_StoreLoadPugixmlFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw::server
