/*
 * Times the template filter dialog from loading to confirmation, with a scripted presenter
 * standing in for the user. The strip is built once and shared by all iterations, while script,
 * presenter scope and form are made anew in each with the timer paused. The script has to be
 * installed before LoadForm, which shows the form and reports through status whether the filter
 * was sent.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "StripFields.h"
#include "core/RWRuntime.h"
#include "dialogs/forms/frmRWTemplateFilter.h"
#include "platform/dialogs/CFilterExpressionControl.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormServices.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

constexpr int kGridGraphs = 10;

// The view-filter dialog over a strip of N text fields and ten grid/graphs: opened, one filter
// typed, confirmed and sent.
void BM_TemplateFilterDialog(benchmark::State& state) {
    RWRuntime::ResetForThread();
    bench::StripFields strip;
    strip.AddTexts(state.range(0));
    for (int n = 0; n < kGridGraphs; ++n) {
        int32_t row = -1;
        if (strip.Fields().AddGridGraph(0.1 * n, 2.0, 1.0, 1.0, row, strip.Errors()) != RWStatus::Done)
            throw RWError(5, "a grid/graph could not be added");
    }
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto script = std::make_shared<CScriptedFormPresenter>();
        // The counter outlives the iterations, giving "Year > 1", then "Year > 2", so no round
        // repeats the filter that the one before it set.
        const std::string text = "Year > " + std::to_string(++typed);  // a change every round
        script->Inspect([&](CForm& form) {
                  std::dynamic_pointer_cast<CFilterExpressionControl>(
                      form.Get<CHostedControl>("ctlFilterExpression").Object())
                      ->Type(text);
              })
            .Click({"cmdAction", RWLibraryForm::kOK});
        ScopedFormPresenter scope(script);
        auto form = std::make_shared<frmRWTemplateFilter>();
        ErrorInfoPtr info;
        // Starts as Failed, so that only an explicit Done from LoadForm counts as success.
        RWStatus status = RWStatus::Failed;
        state.ResumeTiming();
        form->LoadForm(strip.Document(), false, info, status);
        if (status != RWStatus::Done) state.SkipWithError("the dialog did not send the filter");
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    // Counts the N text fields per iteration and leaves the ten grid/graphs out of the rate.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TemplateFilterDialog)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
