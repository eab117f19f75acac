#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "StripFields.h"
#include "TimedMaking.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/IRWField.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWUndoStack.h"

// The geometry commands over a full selection of N text fields of one strip, each field placed
// and sized at random: each run is one command, taken back outside the timed region so the next
// run moves every field again. Each command is a fixed number of passes over the selection.
namespace rw {
namespace {

constexpr int64_t kZOrderMoves = 1000;

struct Placed {
    explicit Placed(int64_t count) {
        rows = strip.AddTexts(count);
        std::mt19937 random(63);
        std::uniform_real_distribution<double> position(0.0, 40.0);
        std::uniform_real_distribution<double> size(0.1, 2.0);
        for (const int32_t row : rows) {
            const auto field = strip.Fields().ItemByIndex(row);
            field->Move(position(random), position(random));
            field->Resize(size(random), size(random));
        }
        strip.Document().UndoStack()->Clear();
        selection = strip.Document().Layouts()->ItemByIndex(1)->Selection();
        if (!selection) throw RWError(5, "the layout has no selection");
    }
    void Check() const {
        if (status != RWStatus::Done) throw RWError(5, "the command failed");
    }
    void SelectAll() {
        selection->SelectAll(errorInfo, status);
        Check();
    }
    void Run(int32_t command) {
        selection->ExecuteEditCmd(command, Variant(), errorInfo, status);
        Check();
    }
    void TakeBack(int32_t steps, benchmark::State& state) {
        state.PauseTiming();
        strip.Document().UndoStack()->Undo(steps);
        state.ResumeTiming();
    }

    bench::StripFields strip;
    std::vector<int32_t> rows;
    std::shared_ptr<CRWLayoutSelection> selection;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

// One step over every field of the strip (`prepare` runs first, untimed), taken back after each
// run.
template <class Step, class Prepare>
void OverAll(benchmark::State& state, Step&& step, Prepare&& prepare) {
    Placed fields(state.range(0));
    prepare(fields);
    fields.SelectAll();
    for (auto _ : state) {
        step(fields);
        fields.TakeBack(1, state);
    }
    bench::Sized(state, state.range(0));
}
void CommandOverAll(benchmark::State& state, int32_t command) {
    OverAll(state, [command](Placed& fields) { fields.Run(command); }, [](Placed&) {});
}

void BM_AlignLeft(benchmark::State& state) { CommandOverAll(state, 4); }
void BM_AlignMiddles(benchmark::State& state) { CommandOverAll(state, 5); }
void BM_DistributeHorizontally(benchmark::State& state) { CommandOverAll(state, 41); }
void BM_SizeToWidest(benchmark::State& state) { CommandOverAll(state, 186); }

void BM_Nudge(benchmark::State& state) {
    OverAll(
        state,
        [](Placed& fields) {
            fields.selection->Nudge(true, 0.125, fields.errorInfo, fields.status);
            fields.Check();
        },
        [](Placed&) {});
}

// The strip is made shorter than every field first, so each run grows it.
void BM_CheckEdges(benchmark::State& state) {
    OverAll(state, [](Placed& fields) { fields.Run(33); },
            [](Placed& fields) { fields.strip.Fields().Subsection()->SetHeight(0.05); });
}

// A thousand fields near the front of the strip's order, each selected, queried and sent to back.
void BM_SendToBack(benchmark::State& state) {
    Placed fields(state.range(0));
    std::vector<std::shared_ptr<IRWField>> near;
    for (int64_t k = 0; k < kZOrderMoves; ++k) {
        near.push_back(fields.strip.Fields().ItemByIndex(fields.rows[fields.rows.size() - 1 - static_cast<size_t>(k)]));
    }
    for (auto _ : state) {
        for (const auto& field : near) {
            fields.selection->SelectField(field, false, fields.errorInfo, fields.status);
            fields.Check();
            fields.Run(266);
        }
        fields.TakeBack(static_cast<int32_t>(kZOrderMoves), state);
    }
    bench::Sized(state, kZOrderMoves);
}

BENCHMARK(BM_AlignLeft)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AlignMiddles)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DistributeHorizontally)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SizeToWidest)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Nudge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CheckEdges)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SendToBack)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
