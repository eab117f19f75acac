#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

// The properties dialog over N selected text fields: every item of the General and Field tabs is
// filled from the selection and read back, one of them (the tooltip) is changed, applied to every
// field as one step, and the edges are checked. Each item asks the selection once, so the show is
// linear in the fields selected.
namespace rw {
namespace {

void BM_SelectionPropertiesDialog(benchmark::State& state) {
    RWRuntime::ResetForThread();
    bench::StripFields strip;
    strip.AddTexts(state.range(0));
    const auto selection = strip.Document().Layouts()->ItemByIndex(1)->Selection();
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    selection->SelectAll(info, status);
    if (status != RWStatus::Done) throw RWError(5, "the fields could not be selected");

    const bench::TooltipDialog dialog;
    for (auto _ : state) {
        if (RWShowPropertiesDialog(strip.Document(), {}, RWPropertiesDialogMode::Selection, info) != RWStatus::Done) {
            throw RWError(info ? info->Number() : 5, info ? info->Description() : "not applied");
        }
        state.PauseTiming();
        strip.Document().UndoStack()->Clear();
        bench::MergeFreedChunks();
        state.ResumeTiming();
    }
    bench::Sized(state, state.range(0));
}
BENCHMARK(BM_SelectionPropertiesDialog)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
