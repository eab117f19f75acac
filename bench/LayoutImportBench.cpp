#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentPaths.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/DefinitionEdits.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IObjectSelectionDialog.h"

namespace rw {
namespace {

using namespace server;

// A source document of `count` strips spread evenly over the bands of its one layout, and the
// picker that picks it.
struct ImportSource {
    explicit ImportSource(int64_t count) : banded(builder.AddBandedDefinition("Source")) {
        std::vector<CNodeBuilder> bands;
        for (const auto& strip : {banded.pageHeader, banded.reportHeader, banded.detailHeader, banded.detail,
                                  banded.detailFooter, banded.reportFooter, banded.pageFooter}) {
            const auto band = std::static_pointer_cast<CDefinitionNode>(strip.Node()->OwnParent());
            bands.emplace_back(banded.definition, band ? band : strip.Node(), builder.Server()->Formats());
        }
        for (int64_t made = static_cast<int64_t>(bands.size()); made < count; ++made) {
            bands[static_cast<std::size_t>(made) % bands.size()].Subsection();
        }
    }

    // A second layout after the one of the strips, whose extra body has no detail section: the
    // import loads every strip first and then fails, so all it made is taken back.
    void BreakWithASecondLayout() {
        SplitIntoLayouts(*banded.definition);
        const auto second = NewLayout(*banded.definition, *builder.Server()->Formats());
        banded.definition->Attach(*banded.definition->Root(kTreeContent), 1, second);
        CNodeBuilder(banded.definition, second, builder.Server()->Formats()).Section(kSectionBody);
    }

    // A loaded target document of `layouts` small layouts. The server lets the previous target's
    // definition go, so that no iteration works beside the copies the earlier ones made.
    std::shared_ptr<CRWDocument> Target(int layouts) {
        held.reset();
        if (!targetID.empty()) builder.Server()->Objects()->Withdraw(targetID);
        auto target = builder.AddBandedDefinition("Target");
        targetID = target.definition->ID();
        if (layouts > 1) SplitIntoLayouts(*target.definition);
        for (int more = 1; more < layouts; ++more) {
            target.definition->Attach(*target.definition->Root(kTreeContent),
                                      target.definition->Root(kTreeContent)->Children().Size(),
                                      NewLayout(*target.definition, *builder.Server()->Formats()));
        }
        held = bench::LoadedDocument(session, target.definition);
        return std::dynamic_pointer_cast<CRWDocumentFace>(held)->Document();
    }

    CServerBuilder builder;
    BandedDefinition banded;
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> held;
    std::string targetID;
    ScopedComponent picker{clsid::ObjectSelectionDialog, [this] {
                               return std::make_shared<CObjectSelectionDialog>(
                                   nullptr, [this](const ObjectSelectionSettings&, std::shared_ptr<IServerObject>& picked,
                                                   std::shared_ptr<ICallContext>&) {
                                       picked = QueryInterface<IServerObject>(banded.definition);
                                       return 1;
                                   });
                           }};
};

bool Imported(CRWDocument& target) {
    std::shared_ptr<CRWLayout> last;
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    target.Layouts()->Import(std::string(), nullptr, last, info, status);
    benchmark::DoNotOptimize(last);
    return status == RWStatus::Done;
}

// Imports a document of `count` strips into a fresh document of `layouts` layouts per iteration;
// making the target and letting it go stay outside the timed region. One import runs before: the
// first pages a process's heap takes cost far more than the work on a virtual machine.
// With `fails`, the source's import fails after its strips have loaded and is taken back.
void ImportInto(benchmark::State& state, int layouts, bool fails = false) {
    RWRuntime::ResetForThread();
    ImportSource source(state.range(0));
    if (fails) source.BreakWithASecondLayout();
    const char* unexpected = fails ? "the import did not fail" : "the import failed";
    std::shared_ptr<CRWDocument> target = source.Target(layouts);
    if (Imported(*target) != !fails) state.SkipWithError(unexpected);
    for (auto _ : state) {
        state.PauseTiming();
        target.reset();
        target = source.Target(layouts);
        state.ResumeTiming();
        if (Imported(*target) != !fails) state.SkipWithError(unexpected);
    }
    state.SetComplexityN(state.range(0));
}

void BM_LayoutImportIntoOneLayout(benchmark::State& state) { ImportInto(state, 1); }
BENCHMARK(BM_LayoutImportIntoOneLayout)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LayoutImportIntoTenLayouts(benchmark::State& state) { ImportInto(state, 10); }
BENCHMARK(BM_LayoutImportIntoTenLayouts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LayoutImportTakenBack(benchmark::State& state) { ImportInto(state, 1, true); }
BENCHMARK(BM_LayoutImportTakenBack)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
