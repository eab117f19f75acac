#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "DocumentPaths.h"
#include "TimedMaking.h"

#include "core/RWRuntime.h"
#include "platform/server/CFieldNode.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CServerBuilder.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/IPropertySets.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {
namespace {

using namespace server;

// One strip of `count` text, line and shape fields whose z-indexes are a shuffled 1..count, so the
// load places every field somewhere in the middle of those before it.
struct ShuffledStrip {
    explicit ShuffledStrip(int64_t count) {
        banded.definition->OwnDatasets()->Add(builder.AddReport("Sales"), true);
        std::vector<int32_t> order(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), std::mt19937(30));
        constexpr int32_t kControls[] = {kControlText, kControlLine, kControlShape};
        for (int64_t i = 0; i < count; ++i) {
            auto field = banded.detail.Field(kControls[i % 3], "text", std::string("F").append(std::to_string(i)));
            QueryInterface<IPropertyDefaults>(banded.detail.Format(*field)->PropertySets())
                ->SetPropertyValue(propset::ZIndexId, 1, Variant(order[static_cast<size_t>(i)]));
        }
        // Saved once, as every document the library opens was: the server's first write into a
        // format makes all its property sets, which is the stand-in's cost, not the save's.
        Loaded()->Save(Variant());
        ShuffleZ(order);
    }
    // Gives the saved fields the z-indexes in `order` again, so the loads still place them at random.
    void ShuffleZ(const std::vector<int32_t>& order) {
        auto list = QueryInterface<IThresholdsOwner>(banded.detail.FieldGroup().Node())->FieldNodes();
        for (int32_t position = 1; position <= list->Count(); ++position) {
            QueryInterface<IPropertyDefaults>(QueryInterface<IFormatOwnerNode>(list->Item(Variant(position)))->Format()->PropertySets())
                ->SetPropertyValue(propset::ZIndexId, 1, Variant(order[static_cast<size_t>(position - 1)]));
        }
    }
    std::shared_ptr<IZEPRWDocument> Loaded() { return bench::LoadedDocument(session, banded.definition); }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Fields");
    std::shared_ptr<IServerSession> session = builder.NewSession();
};

void BM_FieldDefinitionLoad(benchmark::State& state) {
    bench::DocumentLoadPath<ShuffledStrip>(state);
}
BENCHMARK(BM_FieldDefinitionLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FieldDefinitionSave(benchmark::State& state) {
    bench::DocumentSavePath<ShuffledStrip>(state);
}
BENCHMARK(BM_FieldDefinitionSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A save of the loaded document and a load of what it saved.
void BM_FieldDefinitionRoundTrip(benchmark::State& state) {
    RWRuntime::ResetForThread();
    ShuffledStrip strip(state.range(0));
    auto document = strip.Loaded();
    std::shared_ptr<IZEPRWDocument> again;
    bench::TimeMaking(state, again, [&] {
        document->Save(Variant());
        return strip.Loaded();
    });
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FieldDefinitionRoundTrip)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
