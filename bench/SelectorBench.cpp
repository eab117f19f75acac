#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentPaths.h"
#include "FieldTable.h"
#include "TimedMaking.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldSelector.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "platform/server/CReport.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWUndoStack.h"

// A selector's walks and lookups over a document of size N: its domain in a layout of N fields,
// its source list and source lookup over a dataset of N units, and the save of a layout whose N
// fields hold 1k selectors.
namespace rw {
namespace {

using namespace server;

constexpr int64_t kLookups = 10000;
constexpr int64_t kSelectors = 1000;

// A loaded document, optionally with one dataset of `units` working-set objects (attributes and
// metrics in turn; only the attributes can be sources).
struct SelectorDocument {
    explicit SelectorDocument(int64_t units = 0) {
        bench::KeepFreedMemory();
        RWRuntime::ResetForThread();
        for (int64_t i = 0; i < units; ++i) {
            const std::string name = std::string("Unit ").append(std::to_string(i));
            auto object = i % 2 == 0 ? std::static_pointer_cast<IServerObject>(builder.AddAttribute(name))
                                     : std::static_pointer_cast<IServerObject>(builder.AddObject(kTypeMetric, name));
            report->AddWorkingSetObject(object, name);
            unitIDs.push_back(object->ID());
        }
        if (units > 0) banded.definition->OwnDatasets()->Add(report, true);
    }
    void Load() {
        face = bench::LoadedDocument(session, banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        fields = document->Layouts()->ItemByIndex(1)->Subsections()->ItemByIndex(1)->Fields();
    }
    void Check() const {
        if (status != RWStatus::Done) throw RWError(info ? info->Number() : 5, info ? info->Description() : "failed");
    }
    // A new record of `kind` at the end of the first strip; answers its row.
    int32_t Add(RWFieldType kind) {
        int32_t row = -1;
        fields->Data()->AddNew(kind, row, info, 0, status);
        Check();
        return row;
    }
    std::shared_ptr<CRWFieldSelector> Selector(int32_t row) {
        auto selector = std::dynamic_pointer_cast<CRWFieldSelector>(fields->ItemByIndex(row));
        if (!selector) throw RWError(5, "no selector");
        return selector;
    }

    CServerBuilder builder;
    std::shared_ptr<CReport> report = builder.AddReport("Units");
    BandedDefinition banded = builder.AddBandedDefinition("Selectors");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::vector<std::string> unitIDs;
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
    std::shared_ptr<CRWFields> fields;
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
};

// A layout of N fields (grid/graphs and lines in turn, the selector last) in its first strip.
void BM_SelectorGetDomain(benchmark::State& state) {
    SelectorDocument layout;
    layout.Load();
    for (int64_t i = 1; i < state.range(0); ++i) layout.Add(i % 2 == 0 ? RWFieldType::GridGraph : RWFieldType::Line);
    const auto selector = layout.Selector(layout.Add(RWFieldType::Selector));
    bench::MergeFreedChunks();
    std::shared_ptr<CRWFieldsCollection> domain;
    bench::TimeMaking(state, domain, [&] { return selector->GetDomain(); });
    if (domain->Count() != (state.range(0) - 1) / 2) state.SkipWithError("grid/graphs missing");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectorGetDomain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The possible sources (every attribute of a dataset of N units, once each).
void BM_SelectorSourceList(benchmark::State& state) {
    SelectorDocument dataset(state.range(0));
    dataset.Load();
    const auto selector = dataset.Selector(dataset.Add(RWFieldType::Selector));
    bench::MergeFreedChunks();
    std::vector<Variant> sources;
    bench::TimeMaking(state, sources, [&] {
        std::vector<Variant> made;
        selector->QuerySupportedValues(134, made);
        return made;
    });
    if (sources.size() != static_cast<size_t>((state.range(0) + 1) / 2)) state.SkipWithError("sources missing");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectorSourceList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A fixed number of source lookups spread over the N units: the time per lookup must not grow.
void BM_SelectorSourceLookup(benchmark::State& state) {
    SelectorDocument dataset(state.range(0));
    dataset.Load();
    const int32_t row = dataset.Add(RWFieldType::Selector);
    const auto selector = dataset.Selector(row);
    const auto table = dataset.fields->Data();
    const auto units = static_cast<int64_t>(dataset.unitIDs.size());
    int64_t done = 0;
    for (auto _ : state) {
        for (int64_t step = 0; step < kLookups; ++step, done += 7919) {
            table->SetSelectorSourceID(row, dataset.unitIDs[static_cast<size_t>(done % units)]);
            if (!selector->SelectorSource()) state.SkipWithError("a source was not found");
        }
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectorSourceLookup)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The save of a document of N fields: 1k selectors in the first strip, the rest texts in the
// detail strip.
struct SelectorLayout : SelectorDocument {
    explicit SelectorLayout(int64_t count) {
        for (int64_t i = kSelectors; i < count; ++i) banded.detail.Field(kControlText, "text", std::string("T").append(std::to_string(i)));
        Load();
        for (int64_t i = 0; i < kSelectors; ++i) {
            int32_t row = -1;
            status = fields->AddSelector(0, 0, 1, 0.25, static_cast<int32_t>(i % 7), 0, 0, row, info);
            Check();
        }
        document->UndoStack()->Clear();
        // Saved once, as every document the library opens was: the server's first write into a
        // format makes all its property sets, which is the stand-in's cost, not the save's.
        face->Save(Variant());
        bench::MergeFreedChunks();
    }
};

void BM_SelectorLayoutSave(benchmark::State& state) {
    SelectorLayout layout(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(layout.face->Save(Variant()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectorLayoutSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
