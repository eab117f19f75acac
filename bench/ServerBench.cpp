#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {
namespace {

// A definition of `count` subsection nodes, half in the detail band and half in the page footer
// tree, with their keys in random order.
struct LargeDefinition {
    explicit LargeDefinition(int64_t count) {
        auto detail = banded.detail.Node()->OwnParent();
        CNodeBuilder band(banded.definition, detail, builder.Server()->Formats());
        for (int64_t i = 0; i < count; ++i) {
            auto& tree = i % 2 == 0 ? band : banded.pageFooter;
            keys.push_back({i % 2 == 0 ? kTreeContent : kTreePageFooter, tree.Subsection().Key()});
        }
        std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::vector<std::pair<int32_t, std::string>> keys;
};

void BM_FindNode(benchmark::State& state) {
    LargeDefinition large(state.range(0));
    std::shared_ptr<IDocumentDefinition> definition = large.banded.definition;
    size_t next = 0;
    for (auto _ : state) {
        const auto& [tree, key] = large.keys[next];
        benchmark::DoNotOptimize(definition->FindNode(tree, key));
        next = next + 1 == large.keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_FindNode)->Arg(1000)->Arg(10000)->Arg(100000);

// The floor FindNode stands on: a plain hash map from the same keys, looked up in the same order.
// What grows with the count in both is the cache, not the work.
void BM_HashMapFloor(benchmark::State& state) {
    LargeDefinition large(state.range(0));
    std::unordered_map<std::string, int32_t> map;
    for (const auto& [tree, key] : large.keys) map.emplace(key, tree);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(large.keys[next].second));
        next = next + 1 == large.keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_HashMapFloor)->Arg(1000)->Arg(10000)->Arg(100000);

// Walking first child / next sibling costs the same per step however many siblings there are.
void BM_WalkSiblings(benchmark::State& state) {
    LargeDefinition large(state.range(0));
    std::shared_ptr<IDefinitionNode> root = large.banded.pageFooter.Node();
    for (auto _ : state) {
        int64_t steps = 0;
        for (auto child = root->FirstChild(); child; child = child->NextSibling()) ++steps;
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) / 2));
}
BENCHMARK(BM_WalkSiblings)->Arg(1000)->Arg(10000)->Arg(100000);

// One committed manipulation (a field added to a field group) on a large definition.
void BM_CommitAddField(benchmark::State& state) {
    LargeDefinition large(state.range(0));
    auto group = large.banded.detail.FieldGroup().Key();
    CDocumentManipulator manipulator(large.banded.definition);
    for (auto _ : state) {
        const std::string field = manipulator.AddField(kTreeContent, group, kControlText, Variant("x"), 0, 0, 0);
        manipulator.Commit();
        // Taken out again, so that every iteration works on a definition of the same size.
        state.PauseTiming();
        manipulator.RemoveField(kTreeContent, group, field);
        manipulator.Commit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommitAddField)->Arg(1000)->Arg(10000)->Arg(100000);

// A page footer of `count` subsections in order, built anew for every iteration; `formatted`
// gives each its own format object, as every subsection the library makes or loads has.
struct Footer {
    Footer(int64_t count, bool formatted) {
        CNodeBuilder footer(banded.definition, banded.definition->Root(kTreePageFooter), builder.Server()->Formats());
        for (int64_t i = 0; i < count; ++i) {
            auto subsection = footer.Subsection();
            if (formatted) subsection.Format();
            keys.push_back(subsection.Key());
        }
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::vector<std::string> keys;
};

// One batch taking every tenth of N subsections out of their parent, each removal made when it is
// told, then committed: N/10 removals among N siblings.
void RemoveTenth(benchmark::State& state, bool formatted) {
    std::unique_ptr<Footer> footer;
    int32_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        footer.reset();
        footer = std::make_unique<Footer>(state.range(0), formatted);
        CDocumentManipulator manipulator(footer->banded.definition);
        left = footer->banded.definition->Root(kTreePageFooter)->ChildCount() - (state.range(0) + 9) / 10;
        state.ResumeTiming();
        for (size_t i = 0; i < footer->keys.size(); i += 10) manipulator.RemoveNode(kTreePageFooter, footer->keys[i]);
        manipulator.Commit();
    }
    if (footer->banded.definition->Root(kTreePageFooter)->ChildCount() != left) {
        state.SkipWithError("the batch removed something else");
    }
    state.SetComplexityN(state.range(0));
}

void BM_BatchRemoveTenthOfSubsections(benchmark::State& state) { RemoveTenth(state, false); }
BENCHMARK(BM_BatchRemoveTenthOfSubsections)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with every subsection formatted: each removed node lets its format go too.
void BM_BatchRemoveTenthOfFormattedSubsections(benchmark::State& state) { RemoveTenth(state, true); }
BENCHMARK(BM_BatchRemoveTenthOfFormattedSubsections)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A definition with N datasets and N/10 reports more, which one batch adds as datasets; they are
// taken out again outside the timed region.
void BM_BatchAddTenthOfDatasets(benchmark::State& state) {
    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    const auto datasets = banded.definition->OwnDatasets();
    for (int64_t i = 0; i < state.range(0); ++i) {
        datasets->Add(builder.AddReport(std::string("Report ").append(std::to_string(i))), i == 0);
    }
    std::vector<std::shared_ptr<IServerObject>> more;
    for (int64_t i = 0; i < state.range(0) / 10; ++i) {
        more.push_back(builder.AddReport(std::string("More ").append(std::to_string(i))));
    }
    CDocumentManipulator manipulator(banded.definition);
    for (auto _ : state) {
        for (const auto& report : more) manipulator.AddDataset(report, 0);
        manipulator.Commit();
        state.PauseTiming();
        for (const auto& report : more) manipulator.RemoveDataset(report);
        manipulator.Commit();
        state.ResumeTiming();
    }
    if (datasets->Count() != state.range(0)) state.SkipWithError("the datasets were not put back");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BatchAddTenthOfDatasets)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw::server
