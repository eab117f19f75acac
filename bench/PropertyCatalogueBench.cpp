#include <benchmark/benchmark.h>

#include "core/RWRuntime.h"
#include "properties/CRWPropValue.h"
#include "properties/CRWPropValues.h"
#include "properties/CRWPropValuesIterator.h"
#include "properties/modRWProperties.h"

namespace rw {
namespace {

// What every field of a selection costs a property query: one cell of the field-kind table.
void BM_FieldSupportsProperty(benchmark::State& state) {
    auto runtime = RWRuntime::Current();
    modRWProperties::Initialize();
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RWDoesFieldSupportProperty(9, id));
        id = (id + 1) % kPropertyCount;
    }
}
BENCHMARK(BM_FieldSupportsProperty);

void BM_PropertyName(benchmark::State& state) {
    auto runtime = RWRuntime::Current();
    modRWProperties::Initialize();
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RWGetPropertyName(id));
        id = (id + 1) % kPropertyCount;
    }
}
BENCHMARK(BM_PropertyName);

// A list of n pairs built and walked once, as a dialog's OK hands it to the model.
void BM_PropValuesAddAndWalk(benchmark::State& state) {
    auto runtime = RWRuntime::Current();
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        auto list = std::make_shared<CRWPropValues>();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        for (int32_t i = 0; i < n; ++i)
            list->Add(i % kPropertyCount, Variant(i), errorInfo, status);
        std::shared_ptr<CRWPropValuesIterator> iterator;
        list->GetIterator(iterator, errorInfo, status);
        int64_t sum = 0;
        while (iterator->MoveNext()) sum += iterator->Current()->Prop();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PropValuesAddAndWalk)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace rw
