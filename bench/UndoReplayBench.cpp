#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "FieldTable.h"
#include "fields/CRWFieldsData.h"
#include "StripFields.h"
#include "core/RWRuntime.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/UndoGroup.h"

namespace rw {
namespace {

// Undo and redo of one step of N field records replay each record through one registry or
// record-table lookup and the field store, so the time per field must not grow with N. Each run
// ends where it began, the step on the undo side. (The step of N property records is measured
// by the tracking benchmarks.)
class FieldStep {
public:
    explicit FieldStep(int64_t count) : count_(count) {}

    // N texts added as one step.
    void AddAsOneStep() {
        UndoGroup group(strip_.Document().UndoStack(), "Add");
        for (int64_t n = 0; n < count_; ++n) strip_.AddText(n);
    }
    // N texts already there, removed as one step in a shuffled order.
    void RemoveAsOneStep() {
        std::vector<int32_t> rows = strip_.AddTexts(count_);
        std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
        UndoGroup group(strip_.Document().UndoStack(), "Remove");
        for (const int32_t row : rows)
            if (strip_.Fields().Remove(row, true, strip_.Errors()) != RWStatus::Done) strip_.Check();
    }

    int64_t Live() {
        const CRWFieldsData& data = strip_.Data();
        int64_t live = 0;
        for (int32_t row = 0; row < data.RecordCount(); ++row) live += data.IsLiveRow(row);
        return live;
    }
    CRWUndoStack& Undo() { return *strip_.Document().UndoStack(); }

    // Undoes and redoes the step once outside the timed region, checking that each replay took.
    bool Replays(int64_t afterUndo, int64_t afterRedo) {
        Undo().Undo(1);
        const bool undone = Live() == afterUndo;
        Undo().Redo(1);
        return undone && Live() == afterRedo;
    }

private:
    int64_t count_;
    bench::StripFields strip_;
};

void RunSteps(benchmark::State& state, FieldStep& step, int64_t afterUndo, int64_t afterRedo) {
    if (!step.Replays(afterUndo, afterRedo)) state.SkipWithError("the step did not replay");
    for (auto _ : state) {
        step.Undo().Undo(1);
        step.Undo().Redo(1);
    }
    if (step.Undo().UndoCount() != 1 || step.Live() != afterRedo) state.SkipWithError("the step did not come back");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UndoRedoAddedFields(benchmark::State& state) {
    bench::KeepFreedMemory();
    RWRuntime::ResetForThread();
    FieldStep step(state.range(0));
    step.AddAsOneStep();
    RunSteps(state, step, 0, state.range(0));
}
BENCHMARK(BM_UndoRedoAddedFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UndoRedoRemovedFields(benchmark::State& state) {
    bench::KeepFreedMemory();
    RWRuntime::ResetForThread();
    FieldStep step(state.range(0));
    step.RemoveAsOneStep();
    RunSteps(state, step, state.range(0), 0);
}
BENCHMARK(BM_UndoRedoRemovedFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
