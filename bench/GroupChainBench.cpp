#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentPaths.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "data/CRWDatasets.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"

// A layout grouped by N levels nested one in the other, each by an object that only the layout's
// default dataset holds: loading it, and a change of the default dataset that removes every level.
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

// The change reaches the server's definition too, so each iteration removes from a new one.
void BM_GroupChainRemovalCascade(benchmark::State& state) {
    RWRuntime::ResetForThread();
    ScopedComponent yes{clsid::MessageBox, [] {
                            return std::make_shared<CMessageBox>(
                                [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                        }};
    std::unique_ptr<GroupChain> chain;
    std::shared_ptr<IZEPRWDocument> face;
    for (auto _ : state) {
        state.PauseTiming();
        face.reset();
        chain = std::make_unique<GroupChain>(state.range(0));
        face = chain->Loaded();
        const auto document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        const auto layout = document->Layouts()->ItemByIndex(1);
        const auto stock = document->Datasets()->Item(chain->stock->ID());
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        bench::MergeFreedChunks();
        state.ResumeTiming();
        layout->ChangeDefaultDataset(stock, true, errorInfo, status);
        if (status != RWStatus::Done || layout->Groups()->GetChild()) state.SkipWithError("the levels stayed");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GroupChainRemovalCascade)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
