#include <benchmark/benchmark.h>

#include "DocumentPaths.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "editing/CRWDocumentSelection.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWUndoStack.h"

// The current layout's page setup and sections dialog (modes 1 and 2 of the properties dialog):
// filled, played by a script, read back and applied. Neither grows with the fields; the sections
// dialog lists and sets every section once.
namespace rw {
namespace {

using namespace server;

constexpr int32_t kLeftMarginItem = 56;
constexpr int32_t kSectionsItem = 85;

// A loaded document grouped by `levels` nested levels (each with a header and a footer) and with
// `fields` text fields in its detail.
struct PageSetupDocument {
    PageSetupDocument(int64_t levels, int64_t fields)
        : banded(builder.AddBandedDefinition(
              "Large", std::vector<std::vector<std::shared_ptr<IServerObject>>>(static_cast<std::size_t>(levels), {city}))) {
        sales->AddWorkingSetObject(city, "City");
        banded.definition->OwnDatasets()->Add(sales, true);
        for (int64_t i = 0; i < fields; ++i) banded.detail.Field(kControlText, "Text " + std::to_string(i));
        face = bench::LoadedDocument(session, banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        layout = document->Selection()->CurrentLayout();
    }

    // One accepted show of `mode` played by `user`; raises when nothing was applied.
    void Show(RWPropertiesDialogMode mode, const std::function<void(CPropertiesDialog&)>& user) {
        ScopedComponent dialog{clsid::PropertiesDialog, [&] {
                                   return std::make_shared<CPropertiesDialog>(
                                       [&](CPropertiesDialog& shown, int32_t&, std::shared_ptr<ICallContext>&) {
                                           user(shown);
                                           return 1;
                                       });
                               }};
        ErrorInfoPtr info;
        if (RWShowPropertiesDialog(*document, {}, mode, info) != RWStatus::Done) {
            throw RWError(info ? info->Number() : 5, info ? info->Description() : "not applied");
        }
    }

    CServerBuilder builder;
    std::shared_ptr<CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<CAttribute> city = builder.AddAttribute("City");
    BandedDefinition banded;
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
    std::shared_ptr<CRWLayout> layout;
};

// The sections dialog over N sections (about N/2 levels), hiding or showing the report header in
// turn: every section is listed, and every section set, once.
void BM_SectionsDialogOverSections(benchmark::State& state) {
    RWRuntime::ResetForThread();
    PageSetupDocument large(state.range(0) / 2, 0);
    const int32_t sections = large.layout->Sections()->Count();
    constexpr int32_t kReportHeader = 2;
    for (auto _ : state) {
        large.Show(RWPropertiesDialogMode::Sections, [](CPropertiesDialog& shown) {
            auto& list = shown.SectionsListEntries();
            list.Choose(kReportHeader, list.Entries()[kReportHeader - 1].value == 0 ? -1 : 0);
            shown.Shown(kSectionsItem)->Choose(propertiesitemstate::Value, true);
        });
        state.PauseTiming();
        large.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(BM_SectionsDialogOverSections)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The page setup dialog over N fields, accepted with another left margin each time.
void BM_PageSetupDialogOverFields(benchmark::State& state) {
    RWRuntime::ResetForThread();
    PageSetupDocument large(0, state.range(0));
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        large.Show(RWPropertiesDialogMode::PageSetup, [wide](CPropertiesDialog& shown) {
            shown.Shown(kLeftMarginItem)->Choose(propertiesitemstate::Value, wide ? 1.0 : 0.5);
        });
        state.PauseTiming();
        large.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PageSetupDialogOverFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
