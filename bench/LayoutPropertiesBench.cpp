#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "formatting/CRWLayoutProperties.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/LayoutObjects.h"

namespace rw {
namespace {

std::string Numbered(const char* prefix, int64_t i) {
    std::string id(prefix);
    id += std::to_string(i);
    return id;
}

// A field that answers its place from plain members, so the walk is timed rather than the
// stand-in's lookups.
class PlacedField : public test::TestField {
public:
    PlacedField(std::string id, double left) : TestField(std::move(id)), left_(left) {}
    double Left() override { return left_; }
    double Width() override { return 1.0; }

private:
    double left_;
};

// A stand-in layout of `count` field entries spread over strips of 100, each a little further
// right, on a letter page with the usual margins. The entries cycle through 1000 stand-in fields:
// those are large test objects, and 100k of them would time the cache rather than the walk.
struct WideLayout {
    static constexpr int64_t kDistinctFields = 1000;

    explicit WideLayout(int64_t count) {
        ErrorInfoPtr info;
        RWStatus status = RWStatus::Failed;
        for (int64_t i = 0; i < std::min(count, kDistinctFields); ++i)
            pool.push_back(std::make_shared<PlacedField>(Numbered("F", i), 0.001 * static_cast<double>(i)));
        for (int64_t i = 0; i < count; ++i) {
            if (i % 100 == 0) {
                strip = std::make_shared<test::TestSubsection>(Numbered("SS", i));
                layout->subsections->subsections.push_back(strip);
            }
            strip->fields->fields.push_back(pool[static_cast<std::size_t>(i % kDistinctFields)]);
        }
        properties.Initialize(*document, *layout, info, status);
        properties.SetPageWidth(8.5);
        properties.SetMarginLeft(0.75);
        properties.SetMarginRight(0.75);
    }

    std::vector<std::shared_ptr<test::TestField>> pool;
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    std::shared_ptr<test::TestLayout> layout = std::make_shared<test::TestLayout>("L1");
    std::shared_ptr<test::TestSubsection> strip;
    CRWLayoutProperties properties;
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
