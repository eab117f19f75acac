#include <benchmark/benchmark.h>

#include <memory>

#include "StripFields.h"
#include "TimedMaking.h"
#include "core/RWRuntime.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWUndoStack.h"

// The selection dialog over N selected text fields and one grid/graph, so that the Grid and Flash
// tabs are filled beside the others; the user switches the grid/graph's prefetch and accepts. Each
// item of those tabs asks the selection once, so the show is linear in the selected fields.
namespace rw {
namespace {

constexpr int32_t kGridPrefetchItem = 32;

void BM_PropertiesDialogGridTabsOverSelectedFields(benchmark::State& state) {
    RWRuntime::ResetForThread();
    bench::StripFields strip;
    strip.AddTexts(state.range(0));
    int32_t row = -1;
    strip.Status() = strip.Fields().AddGridGraph(0, 0, 2, 1, row, strip.Errors());
    strip.Check();
    const auto selection = strip.Document().Layouts()->ItemByIndex(1)->Selection();
    selection->SelectAll(strip.Errors(), strip.Status());
    strip.Check();

    bool prefetch = false;
    ScopedComponent dialog{clsid::PropertiesDialog, [&] {
                               return std::make_shared<CPropertiesDialog>(
                                   [&](CPropertiesDialog& shown, int32_t&, std::shared_ptr<ICallContext>&) {
                                       prefetch = !shown.Shown(kGridPrefetchItem)->InitialValue().ToBool();
                                       shown.Shown(kGridPrefetchItem)->Choose(propertiesitemstate::Value, prefetch);
                                       return 1;
                                   });
                           }};
    for (auto _ : state) {
        ErrorInfoPtr info;
        if (RWShowPropertiesDialog(strip.Document(), {}, RWPropertiesDialogMode::Selection, info) != RWStatus::Done) {
            throw RWError(info ? info->Number() : 5, info ? info->Description() : "not applied");
        }
        state.PauseTiming();
        strip.Document().UndoStack()->Clear();
        state.ResumeTiming();
    }
    bench::Sized(state, state.range(0));
}
BENCHMARK(BM_PropertiesDialogGridTabsOverSelectedFields)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
