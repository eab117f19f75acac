#include <benchmark/benchmark.h>

#include <memory>

#include "FieldsDefinition.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"

namespace rw {
namespace {

// A loaded document of `count` text fields, a hundred to a strip, each a little further right
// (bench/FieldsDefinition.h), on a letter page with the usual margins.
struct WideLayout {
    static constexpr int64_t kPerStrip = 100;

    explicit WideLayout(int64_t count) : definition(count, kPerStrip) {
        properties.SetPageWidth(8.5);
        properties.SetMarginLeft(0.75);
        properties.SetMarginRight(0.75);
    }

    bench::FieldsDefinition definition;
    std::shared_ptr<IZEPRWDocument> face = definition.Loaded();
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    CRWLayoutProperties& properties = *document->Layouts()->ItemByIndex(1)->Properties();
};

// One pass over the layout's fields.
void BM_LayoutMinHorizontalPages(benchmark::State& state) {
    RWRuntime::ResetForThread();
    WideLayout wide(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(wide.properties.MinHorizontalPages());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutMinHorizontalPages)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A required width beyond the design width grows it to whole pages, counting them once.
void BM_LayoutRequiredWidthGrowsWidth(benchmark::State& state) {
    RWRuntime::ResetForThread();
    WideLayout wide(state.range(0));
    for (auto _ : state) {
        wide.properties.SetWidth(0);
        wide.properties.SetRequiredWidth(100.0);
        benchmark::DoNotOptimize(wide.properties.Width());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutRequiredWidthGrowsWidth)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
