/*
 * Times three dialogs opened from code and driven by a scripted presenter instead of a person. A
 * Layout builds the document, installs the presenter and holds the status and error info that the
 * calls report into. Each Confirm function first scripts its clicks, then opens its form and has
 * Check compare the resulting status. BM_LibraryForm takes such a function as a template argument
 * and repeats it on one Layout.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "StripFields.h"
#include "dialogs/forms/frmRWGroupProps.h"
#include "dialogs/forms/frmRWPickDataset.h"
#include "dialogs/modRWHTMLEditor.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/dialogs/CObjectBrowser.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormServices.h"
#include "reportwriting/RWError.h"

// The group properties form, the HTML editor and the dataset picker, each opened and confirmed
// by a scripted user next to a layout of N text fields (the HTML editor on the one HTML field
// selected among them). None of them walks the fields, so a run costs the same at every N: an
// item is one run.
namespace rw {
namespace {

// A report as the browser offers it.
class Report : public IServerObject {
public:
    std::string ID() const override { return "R"; }
    std::string Name() const override { return "Report"; }
    int32_t Type() const override { return 3; }
    int32_t Subtype() const override { return 768; }
    int32_t Flags() const override { return 0; }
    int32_t ExtendedFlags() const override { return 0; }
    std::shared_ptr<IPropertySets> PropertySets() override { return nullptr; }
    std::shared_ptr<IFormatFactory> FormatFactory() override { return nullptr; }
    std::shared_ptr<IObjectSource> ObjectSource() override { return nullptr; }
};

struct Layout {
    explicit Layout(int64_t count) {
        strip.AddTexts(count);
        int32_t row = -1;
        strip.Data().AddNew(RWFieldType::HTML, row, errorInfo, 0, status);
        if (status != RWStatus::Done) throw RWError(5, "no HTML field");
        // RWShowHTMLEditor is passed the document but no field, so the HTML field has to be
        // selected before it runs.
        strip.Document().Layouts()->ItemByIndex(1)->Selection()->SelectField(strip.Fields().ItemByIndex(row), false,
                                                                            errorInfo, status);
        if (status != RWStatus::Done) throw RWError(5, "the HTML field cannot be selected");
    }
    // The expected status is a parameter because a confirmed form need not end in Done: the
    // unchanged HTML editor answers NotApplicable. A mismatch throws and so ends the run.
    void Check(RWStatus expected) const {
        if (status != expected) throw RWError(5, "the form answered another status");
    }

    bench::StripFields strip;
    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    // Declared after script because members are initialised in declaration order and this one
    // reads script; it is also destroyed first.
    ScopedFormPresenter scope{script};
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

[[gnu::noinline]] void ConfirmGroup(Layout& layout) {
    layout.script->Click({"chkKeepGroupTogether", -1}).Click({"cmdAction", 0});
    // Fresh choices and a fresh form in each run keep one run's tick from carrying over into the
    // next.
    RWGroupChoices choices;
    std::make_shared<frmRWGroupProps>()->LoadForm("Region", choices, 1, layout.errorInfo, layout.status);
    layout.Check(RWStatus::Done);
}

[[gnu::noinline]] void ConfirmHTML(Layout& layout) {
    layout.script->Click({"cmdAction", 0});
    layout.status = RWShowHTMLEditor(layout.strip.Document(), layout.errorInfo);
    layout.Check(RWStatus::NotApplicable);  // unchanged
}

[[gnu::noinline]] void ConfirmPicker(Layout& layout) {
    // Made on the first call and kept, so later runs don't pay for it; being static, it is usable
    // in the lambda below without a capture.
    static const auto report = std::make_shared<Report>();
    layout.script
        ->Inspect([](CForm& form) {
            // The report is chosen through the browser object hosted in the control, ahead of the
            // confirming click.
            QueryInterface<CObjectBrowser>(form.Get<CHostedControl>("ctlComponents").Object())->Select(report);
        })
        .Click({"chkCopyFormatting", -1})
        .Click({"cmdAction", 0});
    std::shared_ptr<IServerObject> picked;
    bool copy = false;
    std::make_shared<frmRWPickDataset>()->LoadForm(layout.strip.Document(), picked, copy, layout.errorInfo,
                                                   layout.status);
    layout.Check(RWStatus::Done);
}

template <void (*Confirm)(Layout&)>
void BM_LibraryForm(benchmark::State& state) {
    // Built before the loop, so the cost of adding N fields stays out of the timing.
    Layout layout(state.range(0));
    for (auto _ : state) Confirm(layout);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_LibraryForm, ConfirmGroup)->Name("BM_GroupPropsForm")->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_TEMPLATE(BM_LibraryForm, ConfirmHTML)->Name("BM_HTMLEditorForm")->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_TEMPLATE(BM_LibraryForm, ConfirmPicker)->Name("BM_PickDatasetForm")->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace rw
