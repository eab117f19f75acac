#include <benchmark/benchmark.h>

#include "DocumentPaths.h"

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "data/CRWSorts.h"
#include "dialogs/modRWSortingDlg.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/dialogs/CSortingEditor.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using namespace server;

constexpr int32_t kAttributeSubtype = 3072;
constexpr int32_t kMetricSubtype = 1024;

// A loaded document whose default dataset shows `count` objects, attributes and metrics in turn;
// its details sort on every one of them.
struct SortedDocument {
    explicit SortedDocument(int64_t count) {
        std::vector<std::shared_ptr<IServerObject>> objects;
        for (int64_t i = 0; i < count; ++i) {
            const std::string name = "Object " + std::to_string(i);
            const bool attribute = i % 2 == 0;
            auto object = builder.AddObject(attribute ? kTypeAttribute : kTypeMetric, name);
            object->SetSubtype(attribute ? kAttributeSubtype : kMetricSubtype);
            report->AddWorkingSetObject(object, name);
            objects.push_back(std::move(object));
        }
        banded.definition->OwnDatasets()->Add(report, true);
        face = bench::LoadedDocument(session, banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        layout = document->Layouts()->ItemByIndex(1);
        const auto sorts = layout->Body()->Sorts();
        for (const auto& object : objects) sorts->Add(object, Variant(), true, 1);
    }

    // A new editor holding what the dialog shows of the details.
    std::shared_ptr<CSortingEditor> FilledEditor() {
        auto editor = std::make_shared<CSortingEditor>();
        ErrorInfoPtr info;
        if (PopulateDetailsAvailableSorts(*document, *layout, *editor, info) != RWStatus::Done ||
            PopulateDetailsSelectedSorts(*layout, *editor, info) != RWStatus::Done) {
            throw RWError(info->Number(), info->Description());
        }
        return editor;
    }

    CServerBuilder builder;
    std::shared_ptr<CReport> report = builder.AddReport("Large");
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
    std::shared_ptr<CRWLayout> layout;
};

// What the editor is filled with before it shows, for a dataset of N units and a detail sort on
// each of them.
void BM_SortingDialogFill(benchmark::State& state) {
    RWRuntime::ResetForThread();
    SortedDocument large(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_shared<CSortingEditor>();
        ErrorInfoPtr info;
        state.ResumeTiming();
        const bool filled = PopulateDetailsAvailableSorts(*large.document, *large.layout, *editor, info) == RWStatus::Done &&
                            PopulateGroupByAvailableSorts(*large.document, *large.layout, *editor, info) == RWStatus::Done &&
                            PopulateDetailsSelectedSorts(*large.layout, *editor, info) == RWStatus::Done &&
                            PopulateGroupBySelectedSorts(*large.layout, *editor, info) == RWStatus::Done;
        if (!filled) state.SkipWithError("the editor was not filled");
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortingDialogFill)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// N detail sorts written back as the editor lists them: the old ones cleared, N new ones added,
// both lists written and one undo record logged.
void BM_SortingDialogWriteBack(benchmark::State& state) {
    RWRuntime::ResetForThread();
    SortedDocument large(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = large.FilledEditor();
        large.document->UndoStack()->Clear();  // the last record's texts
        ErrorInfoPtr info;
        state.ResumeTiming();
        if (UpdateDetailsSorts(*large.document, *large.layout, *editor->Details(), info) != RWStatus::Done) {
            state.SkipWithError("the sorts were not written back");
        }
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortingDialogWriteBack)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
