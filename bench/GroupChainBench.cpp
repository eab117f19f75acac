#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentPaths.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"
#include "tracking/CRWUndoStack.h"

// A layout grouped by N levels nested one in the other, each by an object that only the layout's
// default dataset holds: loading it, a change of the default dataset that removes every level, and
// the undo and redo of that change.
namespace rw {
namespace {

using namespace server;

struct GroupChain {
    explicit GroupChain(int64_t levels)
        : banded(builder.AddBandedDefinition(
              "Chain", std::vector<std::vector<std::shared_ptr<IServerObject>>>(static_cast<std::size_t>(levels),
                                                                                 {city}))) {
        sales->AddWorkingSetObject(city, "City");
        stock->AddWorkingSetObject(region, "Region");
        banded.definition->OwnDatasets()->Add(sales, true);
        banded.definition->OwnDatasets()->Add(stock, false);
    }
    std::shared_ptr<IZEPRWDocument> Loaded() { return bench::LoadedDocument(session, banded.definition); }

    CServerBuilder builder;
    std::shared_ptr<CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<CReport> stock = builder.AddReport("Stock");
    std::shared_ptr<CAttribute> city = builder.AddAttribute("City");
    std::shared_ptr<CAttribute> region = builder.AddAttribute("Region");
    BandedDefinition banded;
    std::shared_ptr<IServerSession> session = builder.NewSession();
};

void BM_GroupChainLoad(benchmark::State& state) { bench::DocumentLoadPath<GroupChain>(state); }
BENCHMARK(BM_GroupChainLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// A loaded chain of N levels, with the message box that lets a change of default dataset go on.
struct LoadedChain {
    explicit LoadedChain(int64_t levels) : chain(levels), face(chain.Loaded()) {
        const auto document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        layout = document->Layouts()->ItemByIndex(1);
        stock = document->Datasets()->Item(chain.stock->ID());
        undo = document->UndoStack();
    }
    // The change to the dataset that holds no level's object: one undo step removing every level.
    void RemoveEveryLevel() {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        layout->ChangeDefaultDataset(stock, true, errorInfo, status);
    }
    int64_t Levels() { return layout->Groups()->Count(); }

    ScopedComponent yes{clsid::MessageBox, [] {
                            return std::make_shared<CMessageBox>(
                                [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                        }};
    GroupChain chain;
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWDataset> stock;
    std::shared_ptr<CRWUndoStack> undo;
};

// The change reaches the server's definition too, so each iteration works on a new chain: made and
// brought to where the step starts (`prepare`) outside the timed region, then the step timed, and
// the number of levels it leaves checked outside it again.
template <class Prepare, class Step>
void OnNewChains(benchmark::State& state, Prepare prepare, Step step, int64_t levelsAfter) {
    RWRuntime::ResetForThread();
    std::unique_ptr<LoadedChain> loaded;
    for (auto _ : state) {
        state.PauseTiming();
        loaded.reset();
        loaded = std::make_unique<LoadedChain>(state.range(0));
        prepare(*loaded);
        bench::MergeFreedChunks();
        state.ResumeTiming();
        step(*loaded);
        state.PauseTiming();
        if (loaded->Levels() != levelsAfter) state.SkipWithError("the step left another number of levels");
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_GroupChainRemovalCascade(benchmark::State& state) {
    OnNewChains(state, [](LoadedChain&) {}, [](LoadedChain& loaded) { loaded.RemoveEveryLevel(); }, 0);
}
BENCHMARK(BM_GroupChainRemovalCascade)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The undo of that change: its records replayed last to first, every level put back.
void BM_GroupChainUndoRemovalCascade(benchmark::State& state) {
    OnNewChains(
        state, [](LoadedChain& loaded) { loaded.RemoveEveryLevel(); },
        [](LoadedChain& loaded) { loaded.undo->Undo(1); }, state.range(0));
}
BENCHMARK(BM_GroupChainUndoRemovalCascade)
    ->Arg(200)->Arg(400)->Arg(800)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// Its redo: every level removed again, record by record.
void BM_GroupChainRedoRemovalCascade(benchmark::State& state) {
    OnNewChains(
        state,
        [](LoadedChain& loaded) {
            loaded.RemoveEveryLevel();
            loaded.undo->Undo(1);
        },
        [](LoadedChain& loaded) { loaded.undo->Redo(1); }, 0);
}
BENCHMARK(BM_GroupChainRedoRemovalCascade)
    ->Arg(200)->Arg(400)->Arg(800)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
