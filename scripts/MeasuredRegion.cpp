// Preloaded into rwbench by scripts/instructions.sh: callgrind counts only what a benchmark times.
// The benchmark library's loop enters and leaves its timed region through four exported members
// of benchmark::State; calls from the benchmarks reach them through the dynamic linker, so this
// library stands in for them, calls the library's own and switches callgrind's collection around
// them. Setup before the loop runs without instrumentation at all (much faster under valgrind);
// setup inside the loop, between PauseTiming and ResumeTiming, runs instrumented but uncounted.
// At exit it writes the iterations it saw to the file named by RW_REGION_ITERATIONS. It links the
// benchmark library itself, as the preload reaches the processes valgrind starts on the way too.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using Member = void (*)(benchmark::State*);

Member Real(const char* mangled) {
    auto real = reinterpret_cast<Member>(dlsym(RTLD_NEXT, mangled));
    if (!real) {
        std::fprintf(stderr, "MeasuredRegion: %s not found in the benchmark library\n", mangled);
        std::abort();
    }
    return real;
}

bool collecting = false;
std::int64_t seenIterations = 0;

void Collect(bool on) {
    if (on == collecting) return;
    collecting = on;
    CALLGRIND_TOGGLE_COLLECT;
}

struct Report {
    ~Report() {
        // Every process the preload reaches writes nothing but the one that ran the benchmarks.
        const char* path = std::getenv("RW_REGION_ITERATIONS");
        if (!path || seenIterations == 0) return;
        if (std::FILE* out = std::fopen(path, "w")) {
            std::fprintf(out, "%lld\n", static_cast<long long>(seenIterations));
            std::fclose(out);
        }
    }
} report;

}  // namespace

namespace benchmark {

void State::StartKeepRunning() {
    static const Member real = Real("_ZN9benchmark5State16StartKeepRunningEv");
    CALLGRIND_START_INSTRUMENTATION;
    real(this);
    Collect(true);
}

void State::FinishKeepRunning() {
    static const Member real = Real("_ZN9benchmark5State17FinishKeepRunningEv");
    Collect(false);
    real(this);
    seenIterations += iterations();
    CALLGRIND_STOP_INSTRUMENTATION;
}

void State::PauseTiming() {
    static const Member real = Real("_ZN9benchmark5State11PauseTimingEv");
    Collect(false);
    real(this);
}

void State::ResumeTiming() {
    static const Member real = Real("_ZN9benchmark5State12ResumeTimingEv");
    real(this);
    Collect(true);
}

}  // namespace benchmark
