#include <benchmark/benchmark.h>

#include "DocumentPaths.h"

#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/server/CFolder.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using namespace server;

constexpr int32_t kProjectStyleFolder = 51;
constexpr int32_t kProjectStyleSubtype = 1536;
constexpr int32_t kBackColorItem = 1;
constexpr int32_t kGridStyleItem = 15;

// A loaded document with `fields` text fields in its detail and `styles` project autostyles.
struct PropertiesDocument {
    PropertiesDocument(int64_t fields, int64_t styles) {
        for (int64_t i = 0; i < fields; ++i) banded.detail.Field(kControlText, "Text " + std::to_string(i));
        for (int64_t i = 0; i < styles; ++i) {
            auto style = builder.AddObject(kTypeAutostyle, "Style " + std::to_string(i));
            style->SetSubtype(kProjectStyleSubtype);
            builder.Server()->SystemFolder(kProjectStyleFolder)->File(style);
        }
        face = bench::LoadedDocument(session, banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    }

    // One show of the document dialog whose user sets `item` to `value`; raises when it fails.
    void Show(int32_t item, const Variant& value) {
        ScopedComponent dialog{clsid::PropertiesDialog, [&] {
                                   return std::make_shared<CPropertiesDialog>(
                                       [&](CPropertiesDialog& shown, int32_t&, std::shared_ptr<ICallContext>&) {
                                           shown.Shown(item)->Choose(propertiesitemstate::Value, value);
                                           return 1;
                                       });
                               }};
        ErrorInfoPtr info;
        if (RWShowPropertiesDialog(*document, {}, RWPropertiesDialogMode::Document, info) != RWStatus::Done) {
            throw RWError(info ? info->Number() : 5, info ? info->Description() : "not applied");
        }
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
};

// The document dialog over N fields, filled, accepted with a new background colour and applied.
// Filling the conditional-formatting switch asks the document's command 229, whose answer is a walk
// of the fields until an enabled threshold (there is none here): the one part that grows with N.
void BM_PropertiesDialogOverFields(benchmark::State& state) {
    RWRuntime::ResetForThread();
    PropertiesDocument large(state.range(0), 0);
    int32_t colour = 0;
    for (auto _ : state) {
        large.Show(kBackColorItem, Variant(++colour));
        state.PauseTiming();
        large.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PropertiesDialogOverFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The document dialog over N autostyles, accepted with another default grid style: the autostyles
// are fetched and listed once to fill and once to read back.
void BM_PropertiesDialogOverAutostyles(benchmark::State& state) {
    RWRuntime::ResetForThread();
    PropertiesDocument large(0, state.range(0));
    const auto count = static_cast<int32_t>(state.range(0));
    bool last = false;
    for (auto _ : state) {
        last = !last;
        large.Show(kGridStyleItem, Variant(last ? count : count - 1));
        state.PauseTiming();
        large.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PropertiesDialogOverAutostyles)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
