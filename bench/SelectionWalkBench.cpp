#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "StripFields.h"
#include "TimedMaking.h"
#include "TooltipDialog.h"
#include "core/RWRuntime.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWUndoStack.h"

// What a host does over a selection of every field of a report, N text fields ten to a strip of
// the detail section (each strip with its own record table), each at a place and size of its own:
// the toolbar's refresh after each edit, the properties dialog shown and accepted, a nudge and an
// alignment. Each walks the selection a fixed number of times, so each is linear in N; the edits
// are taken back outside the timed region.
namespace rw {
namespace {

constexpr int32_t kLastCommand = 266;
constexpr int32_t kAlignLeft = 4;

struct Selected {
    explicit Selected(int64_t count)
        : report((count + bench::StripFields::kFieldsPerStrip - 1) / bench::StripFields::kFieldsPerStrip) {
        report.AddTextsAcrossStrips(count);
        selection = report.Document().Layouts()->ItemByIndex(1)->Selection();
        if (!selection) throw RWError(5, "the layout has no selection");
        selection->SelectAll(report.Errors(), report.Status());
        report.Check();
        // A host draws the selection's bounds once it has selected: one walk before any timed one.
        benchmark::DoNotOptimize(selection->SelectionLeft());
        bench::MergeFreedChunks();
    }
    void Check() const { report.Check(); }
    // Every step since the set-up, which left the log empty: an accepted dialog may add the edge
    // check's step after its own.
    void TakeBack(benchmark::State& state) {
        state.PauseTiming();
        CRWUndoStack& log = *report.Document().UndoStack();
        log.Undo(log.UndoCount());
        bench::MergeFreedChunks();
        state.ResumeTiming();
    }

    bench::StripFields report;
    std::shared_ptr<CRWLayoutSelection> selection;
};

// The enabled flag and state of every command id, as a toolbar asks them after each edit.
void BM_ToolbarRefresh(benchmark::State& state) {
    RWRuntime::ResetForThread();
    Selected fields(state.range(0));
    int64_t enabledCount = 0;
    for (auto _ : state) {
        for (int32_t command = 0; command <= kLastCommand; ++command) {
            bool enabled = false;
            Variant commandState;
            fields.selection->QueryEditCmd2(command, enabled, commandState, fields.report.Errors(),
                                            fields.report.Status());
            fields.Check();
            enabledCount += enabled;
        }
    }
    benchmark::DoNotOptimize(enabledCount);
    bench::Sized(state, state.range(0));
}

// Every item of the selection's tabs filled from the fields and read back, the tooltip changed
// and applied to every field as one step.
void BM_PropertiesDialogShowAccept(benchmark::State& state) {
    RWRuntime::ResetForThread();
    Selected fields(state.range(0));
    const bench::TooltipDialog dialog;
    ErrorInfoPtr info;
    for (auto _ : state) {
        if (RWShowPropertiesDialog(fields.report.Document(), {}, RWPropertiesDialogMode::Selection, info) !=
            RWStatus::Done) {
            throw RWError(info ? info->Number() : 5, info ? info->Description() : "not applied");
        }
        fields.TakeBack(state);
    }
    bench::Sized(state, state.range(0));
}

// One step over every selected field, taken back after each run.
template <class Step>
void EachRun(benchmark::State& state, Step&& step) {
    RWRuntime::ResetForThread();
    Selected fields(state.range(0));
    for (auto _ : state) {
        step(*fields.selection, fields.report.Errors(), fields.report.Status());
        fields.Check();
        fields.TakeBack(state);
    }
    bench::Sized(state, state.range(0));
}

void BM_NudgeAcrossStrips(benchmark::State& state) {
    EachRun(state, [](CRWLayoutSelection& selection, ErrorInfoPtr& info, RWStatus& status) {
        selection.Nudge(true, 0.125, info, status);
    });
}

void BM_AlignLeftAcrossStrips(benchmark::State& state) {
    EachRun(state, [](CRWLayoutSelection& selection, ErrorInfoPtr& info, RWStatus& status) {
        selection.ExecuteEditCmd(kAlignLeft, Variant(), info, status);
    });
}

BENCHMARK(BM_ToolbarRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PropertiesDialogShowAccept)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_NudgeAcrossStrips)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AlignLeftAcrossStrips)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
