/*
 * Times the same counter increment inside RunTraced and bare, so subtracting the second result
 * from the first leaves what the wrapper costs.
 */
#include <benchmark/benchmark.h>

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"

namespace rw {
namespace {

// The cost every traced procedure pays when tracing is off.
void BM_TracedCallTracingOff(benchmark::State& state) {
    auto runtime = RWRuntime::Current();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    int work = 0;
    for (auto _ : state) {
        RunTraced("CRWBench", "Call", errorInfo, status, [&] {
            benchmark::DoNotOptimize(++work);
            return RWStatus::Done;
        });
        // Keeps the status observable in each iteration, so the work that produces it cannot be
        // dropped as unused.
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_TracedCallTracingOff);

void BM_UntracedCall(benchmark::State& state) {
    int work = 0;
    for (auto _ : state) benchmark::DoNotOptimize(++work);
}
BENCHMARK(BM_UntracedCall);

}  // namespace
}  // namespace rw
