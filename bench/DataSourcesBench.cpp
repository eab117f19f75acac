/*
 * Times two costs that depend on how many objects a dataset shows: initialising a dataset object
 * from its definition entry, and validating a fixed thousand sorts. Both benchmarks build the same
 * fixture outside the timed loop: a report is filled, added to a definition and loaded through a
 * session, then a layout and its sort list are put into the document's storage. The load comes
 * after the filling, so the document sees the whole working set.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/LayoutObjects.h"

namespace rw {
namespace {

using namespace server;

// A loaded document whose one dataset shows `count` objects (attributes and metrics in turn), and
// a test layout with that dataset as its default, holding a sort list.
struct LargeDataset {
    explicit LargeDataset(int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            const std::string name = "Object " + std::to_string(i);
            auto object = i % 2 == 0 ? std::static_pointer_cast<IServerObject>(builder.AddAttribute(name))
                                     : std::static_pointer_cast<IServerObject>(builder.AddObject(kTypeMetric, name));
            // The report takes the object before the list does, because the next line moves the
            // pointer away.
            report->AddWorkingSetObject(object, name);
            objects.push_back(std::move(object));
        }
        banded.definition->OwnDatasets()->Add(report, true);
        ErrorInfoPtr info;
        RWStatus status = RWStatus::Failed;
        face->Load(session, banded.definition, false, info, status);
        if (status != RWStatus::Done) throw RWError(info->Number(), info->Description());
        // The document's datasets are looked up by report ID, which works only once the load above
        // has succeeded.
        layout->defaultDataset = document->Datasets()->Item(report->ID());
        // Storage is filled from the parent down: the layout goes in under the document's ID, then
        // the sorts under the layout's ID.
        document->Storage()->Add1(layout, document->ID(), info, status);
        sorts->Construct(*document, {}, info, status);
        document->Storage()->Add1(sorts, layout->ID(), info, status);
    }

    // Declaration order matters: the report, definition and session come from the builder, and the
    // document from the face, so each must follow its source.
    CServerBuilder builder;
    std::shared_ptr<CReport> report = builder.AddReport("Large");
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::vector<std::shared_ptr<IServerObject>> objects;
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    std::shared_ptr<test::TestLayout> layout = std::make_shared<test::TestLayout>("L1");
    std::shared_ptr<CRWSorts> sorts = std::make_shared<CRWSorts>();
};

void BM_DatasetInitialize(benchmark::State& state) {
    RWRuntime::ResetForThread();
    LargeDataset large(state.range(0));
    const auto entry = large.document->VKBDocumentDefinition()->Datasets()->Item(1);
    for (auto _ : state) {
        auto dataset = std::make_shared<CRWDataset>();
        ErrorInfoPtr info;
        RWStatus status = RWStatus::Failed;
        dataset->Initialize(*large.document, entry, info, status);
        if (status != RWStatus::Done) state.SkipWithError("the dataset was not initialised");
        benchmark::DoNotOptimize(dataset);
        // Freeing the dataset happens with the clock stopped, so only its construction and
        // initialisation count.
        state.PauseTiming();
        dataset.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DatasetInitialize)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// 1k sorts spread over the working set, validated once each: the time per sort must not grow
// with the working set.
void BM_ValidateThousandSorts(benchmark::State& state) {
    RWRuntime::ResetForThread();
    LargeDataset large(state.range(0));
    // Spreads the sorts evenly: with 100000 objects the step is 100 and the last sort takes object
    // 99900. The count must be at least 1000, as a smaller one gives step 0 and puts every sort on
    // object 0.
    const std::size_t step = large.objects.size() / 1000;
    std::vector<std::shared_ptr<CRWSort>> sorts;
    for (std::size_t i = 0; i < 1000; ++i) {
        sorts.push_back(large.sorts->Add(large.objects[i * step], Variant(), true, 1));
    }
    for (auto _ : state) {
        for (const auto& sort : sorts) sort->Validate();
        benchmark::DoNotOptimize(sorts.back()->IsValid());
    }
    // N is the working set size while each iteration validates the same 1000 sorts, so the fitted
    // curve should stay flat.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ValidateThousandSorts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
