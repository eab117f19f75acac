#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

namespace rw::bench {

// The small chunks freed while a run was set up are merged by the allocator at its next large
// request; one made here, outside the timed region, keeps that pass (O(size of the setup)) out of
// the run.
inline void MergeFreedChunks() {
    void* volatile large = malloc(1 << 16);
    free(large);
}

// Times `make()` once per iteration into `held`, letting the previous result go outside the
// timed region: a benchmark of loading measures the load, not the teardown of the last one.
// One result is made before the timed region: the first pages a process's heap takes cost far more
// on a virtual machine than the making, and a slow first iteration would be all that is reported.
// The chunks the teardown freed are merged before the timed region too.
template <class Held, class Make>
void TimeMaking(benchmark::State& state, Held& held, Make&& make) {
    held = make();
    for (auto _ : state) {
        state.PauseTiming();
        held = Held();
        MergeFreedChunks();
        state.ResumeTiming();
        held = make();
    }
}

// Reports `items` per iteration and the run's size for the complexity fit.
inline void Sized(benchmark::State& state, int64_t items) {
    state.SetItemsProcessed(state.iterations() * items);
    state.SetComplexityN(state.range(0));
}

}  // namespace rw::bench
