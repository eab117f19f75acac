#pragma once

#include <benchmark/benchmark.h>

namespace rw::bench {

// Times `make()` once per iteration into `held`, letting the previous result go outside the
// timed region: a benchmark of loading measures the load, not the teardown of the last one.
// One result is made before the timed region: the first pages a process's heap takes cost far more
// on a virtual machine than the making, and a slow first iteration would be all that is reported.
template <class Held, class Make>
void TimeMaking(benchmark::State& state, Held& held, Make&& make) {
    held = make();
    for (auto _ : state) {
        state.PauseTiming();
        held = Held();
        state.ResumeTiming();
        held = make();
    }
}

}  // namespace rw::bench
