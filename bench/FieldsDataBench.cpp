#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FieldTable.h"
#include "core/RWRuntime.h"
#include "fields/CRWFieldsData.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerBuilder.h"

// The record table of one very large field container: each benchmark times one kind of operation
// over all N rows and reports the time per operation, which must not grow with N.
namespace rw {
namespace {

struct Table : bench::FieldTable {
    void AddRows(int64_t count) {
        int32_t index = -1;
        for (int64_t i = 0; i < count; ++i) {
            data.AddNew(RWFieldType::Text, index, errorInfo, 0, status);
            Check();
        }
    }
};

void BM_FieldsDataAddNew(benchmark::State& state) {
    RWRuntime::ResetForThread();
    bench::KeepFreedMemory();
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<Table>();
        state.ResumeTiming();
        table->AddRows(state.range(0));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FieldsDataAddNew)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(1.0)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FieldsDataGetIndex(benchmark::State& state) {
    RWRuntime::ResetForThread();
    Table table;
    table.AddRows(state.range(0));
    std::vector<std::string> keys;
    for (int32_t row = 0; row < table.data.RecordCount(); ++row) keys.push_back(table.data.ID(row));
    std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
    for (auto _ : state) {
        int32_t index = -1;
        for (const auto& key : keys) {
            table.data.GetIndex(key, index, table.errorInfo, table.status);
            benchmark::DoNotOptimize(index);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FieldsDataGetIndex)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Every row saved into, then loaded from, a format object of its own: the time per field must stay
// flat, each property being one hashed lookup of its set and number.
struct FormattedTable : Table {
    explicit FormattedTable(int64_t count) {
        AddRows(count);
        for (int64_t i = 0; i < count; ++i) formats.push_back(builder.Server()->Formats()->NewFormat());
        // The server makes a format's sets on their first write; a saved document's formats have them.
        EachRow(&CRWFieldsData::SaveToFormat);
    }
    template <class Member>
    void EachRow(Member member) {
        for (int32_t row = 0; row < data.RecordCount(); ++row) {
            (data.*member)(row, formats[static_cast<size_t>(row)], 0, errorInfo, status);
            Check();
        }
    }

    server::CServerBuilder builder;
    std::vector<std::shared_ptr<IServerObject>> formats;
};

// Times one save or load of every row.
template <class Member>
void TimeEachRow(benchmark::State& state, Member member) {
    RWRuntime::ResetForThread();
    FormattedTable table(state.range(0));
    for (auto _ : state) table.EachRow(member);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_FieldsDataSaveToFormat(benchmark::State& state) { TimeEachRow(state, &CRWFieldsData::SaveToFormat); }
BENCHMARK(BM_FieldsDataSaveToFormat)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FieldsDataLoadFromFormat(benchmark::State& state) { TimeEachRow(state, &CRWFieldsData::LoadFromFormat); }
BENCHMARK(BM_FieldsDataLoadFromFormat)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
