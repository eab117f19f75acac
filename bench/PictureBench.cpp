#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/RWRuntime.h"
#include "fields/simple/CRWPictureCache.h"
#include "reportwriting/RWError.h"
#include "support/PictureSamples.h"

namespace rw {
namespace {

// One picture in many fields: 1000 loads of the same local picture, all but the first answered
// by the document's cache. The first load happens before the timed region.
void BM_PictureCacheThousandLoads(benchmark::State& state) {
    RWRuntime::ResetForThread();
    test::TempFolder folder;
    const std::string source = folder.Write("logo.png", test::PngOf(200, 80));
    CRWPictureCache cache;
    PictureDispPtr picture;
    double height = 0;
    double width = 0;
    ErrorInfoPtr errorInfo;
    if (cache.LoadPicture(picture, height, width, source, errorInfo) != 1) throw RWError(5, "no picture");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(cache.LoadPicture(picture, height, width, source, errorInfo));
        }
    }
}
BENCHMARK(BM_PictureCacheThousandLoads)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw
