/*
 * Times switching a layout's default dataset to one that lacks the object behind half of the
 * layout's sorts. The switch uses up the sorts it drops, so every iteration builds a new document
 * with the clock stopped and times a single change on it. A message box component that answers Yes
 * stands in for the user throughout.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "DocumentPaths.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSorts.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"

namespace rw {
namespace {

using namespace server;

// A layout whose body holds `count` detail sorts, alternately by an object both datasets hold and
// by one only its default dataset holds: a change to the other dataset drops every second sort.
struct SortedLayout {
    explicit SortedLayout(int64_t count) {
        sales->AddWorkingSetObject(region, "Region");
        sales->AddWorkingSetObject(city, "City");
        stock->AddWorkingSetObject(region, "Region");
        // Sales is added as the default and Stock is not, both before the load, so that the
        // document knows the two datasets.
        banded.definition->OwnDatasets()->Add(sales, true);
        banded.definition->OwnDatasets()->Add(stock, false);
        face = bench::LoadedDocument(session, banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        layout = document->Layouts()->ItemByIndex(1);
        const auto sorts = layout->Body()->Sorts();
        // Even turns sort by Region, odd ones by City: a count of 1000 gives 500 of each, and the
        // 500 on City are those Stock cannot serve.
        for (int64_t made = 0; made < count; ++made) {
            sorts->Add(made % 2 == 0 ? std::shared_ptr<IServerObject>(region) : city, Variant(), true, 0);
        }
    }

    CServerBuilder builder;
    std::shared_ptr<CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<CReport> stock = builder.AddReport("Stock");
    std::shared_ptr<CAttribute> region = builder.AddAttribute("Region");
    std::shared_ptr<CAttribute> city = builder.AddAttribute("City");
    BandedDefinition banded = builder.AddBandedDefinition("Sorted");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    // These three stay empty until the constructor body, since they exist only after the datasets
    // are added and the document is loaded.
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
    std::shared_ptr<CRWLayout> layout;
};

void BM_ChangeDefaultDatasetDroppingHalfTheSorts(benchmark::State& state) {
    RWRuntime::ResetForThread();
    // Declared before the fixture, so it is destroyed after it and outlives every document made
    // here. Any prompt gets its answer at once, without waiting for input.
    ScopedComponent yes{clsid::MessageBox, [] {
                            return std::make_shared<CMessageBox>(
                                [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                        }};
    std::unique_ptr<SortedLayout> sorted;
    for (auto _ : state) {
        state.PauseTiming();
        // The old fixture is freed first; assigning alone would keep two full documents alive
        // while the new one is built.
        sorted.reset();
        sorted = std::make_unique<SortedLayout>(state.range(0));
        // Looked up anew each time, because the dataset belongs to this iteration's document.
        const auto stock = sorted->document->Datasets()->Item(sorted->stock->ID());
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        state.ResumeTiming();
        sorted->layout->ChangeDefaultDataset(stock, true, errorInfo, status);
        if (status != RWStatus::Done) state.SkipWithError("the change failed");
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

// Names from the unnamed namespace above are still visible here, as it is enclosed in the same
// outer namespace.
BENCHMARK(BM_ChangeDefaultDatasetDroppingHalfTheSorts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace rw
