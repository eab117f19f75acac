#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "StripFields.h"
#include "TimedMaking.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldsCollection.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "reportwriting/RWError.h"

// The selection of a layout whose detail strip holds N text fields: selecting them all, by
// command and as a list, clicks and the bounds over the full selection (the toolbar's refresh is
// measured over a report's strips, SelectionWalkBench.cpp).
// Every member keeps each field's state in step with the set, so each is linear in what it
// selects or clears, never in the layout.
namespace rw {
namespace {

constexpr int64_t kClicks = 1000;

struct Selected {
    explicit Selected(int64_t count) {
        rows = strip.AddTexts(count);
        selection = strip.Document().Layouts()->ItemByIndex(1)->Selection();
        if (!selection) throw RWError(5, "the layout has no selection");
    }
    void Check() const {
        if (status != RWStatus::Done) throw RWError(5, "the selection failed");
    }
    void SelectAll() {
        selection->SelectAll(errorInfo, status);
        Check();
    }

    bench::StripFields strip;
    std::vector<int32_t> rows;
    std::shared_ptr<CRWLayoutSelection> selection;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

// Each run clears the N fields the run before selected, then selects them again.
void BM_SelectAll(benchmark::State& state) {
    Selected fields(state.range(0));
    for (auto _ : state) fields.SelectAll();
    bench::Sized(state, state.range(0));
}

// A thousand clicks spread over the N fields, each replacing the one field selected before.
void BM_SelectFieldClicks(benchmark::State& state) {
    Selected fields(state.range(0));
    std::vector<std::shared_ptr<IRWField>> clicked;
    const auto step = std::max<int64_t>(1, state.range(0) / kClicks);
    for (int64_t click = 0; click < kClicks; ++click) {
        clicked.push_back(fields.strip.Fields().ItemByIndex(
            fields.rows[static_cast<size_t>((click * step) % state.range(0))]));
    }
    for (auto _ : state) {
        for (const auto& field : clicked) {
            fields.selection->SelectField(field, false, fields.errorInfo, fields.status);
            fields.Check();
        }
    }
    bench::Sized(state, kClicks);
}

// The list of every field's ID, checked whole and then selected.
void BM_SelectFieldsEvery(benchmark::State& state) {
    Selected fields(state.range(0));
    std::shared_ptr<CRWFieldsCollection> list;
    fields.strip.Document().GetFieldsCollection(list, fields.errorInfo, fields.status);
    for (const int32_t row : fields.rows) list->Add(fields.strip.Data().ID(row), fields.errorInfo, fields.status);
    fields.Check();
    for (auto _ : state) {
        fields.selection->SelectFields(list, fields.errorInfo, fields.status);
        fields.Check();
    }
    bench::Sized(state, state.range(0));
}

void BM_SelectionBounds(benchmark::State& state) {
    Selected fields(state.range(0));
    fields.SelectAll();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fields.selection->SelectionLeft() + fields.selection->SelectionTop() +
                                 fields.selection->SelectionRight() + fields.selection->SelectionBottom());
    }
    bench::Sized(state, state.range(0));
}

BENCHMARK(BM_SelectAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectFieldClicks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectFieldsEvery)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectionBounds)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
