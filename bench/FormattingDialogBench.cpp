#include <benchmark/benchmark.h>

#include <memory>

#include "StripFields.h"
#include "dialogs/modRWFormatDlg.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/dialogs/CFormatDialog.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWUndoStack.h"

// The formatting dialog over N selected text fields: every tab filled from the selection, one
// changed font size accepted and applied to all of them. Each item asks the selection once, so
// the run is linear in the fields selected.
namespace rw {
namespace {

constexpr int32_t kFontSizeItem = 21;

void BM_FormattingDialogFontSize(benchmark::State& state) {
    bench::StripFields strip;
    strip.AddTexts(state.range(0));
    strip.Document().Layouts()->ItemByIndex(1)->Selection()->SelectAll(strip.Errors(), strip.Status());
    strip.Check();
    int32_t size = 10;
    ScopedComponent dialog{clsid::FormatDialog, [&size] {
                               return std::make_shared<CFormatDialog>(
                                   [&size](CFormatDialog& shown, int32_t, std::shared_ptr<ICallContext>&) {
                                       shown.ShownTarget(1)->Shown(kFontSizeItem)->Choose(formatitemstate::Value, size);
                                       return 1;
                                   });
                           }};
    for (auto _ : state) {
        if (RWShowFormattingDialog(strip.Document(), formattab::All, "", strip.Errors()) != RWStatus::Done)
            throw RWError(5, "the formatting dialog failed");
        state.PauseTiming();
        size = size == 10 ? 12 : 10;  // every run changes every field
        strip.Document().UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_FormattingDialogFontSize)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
