#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "formatting/CRWCondFmt.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"

// The conditional-formatting walk over a definition of N fields: in full when no threshold is
// enabled, and when only the last field's is. The time per field must not grow with N.
namespace rw {
namespace {

using namespace server;

constexpr int64_t kFieldsPerStrip = 10;

// A loaded document whose detail section then gets N / 10 strips of 10 fields each, every tenth
// field with a disabled threshold; the library learns of them only through the walk.
struct ThresholdsDocument {
    explicit ThresholdsDocument(int64_t count) {
        document->Load(session, banded.definition, false, info, status);
        if (status != RWStatus::Done) throw RWError(info ? info->Number() : 5, "load failed");
        auto section = banded.content.Section(kSectionDetail);
        for (int64_t strip = 0; strip < count / kFieldsPerStrip; ++strip) {
            auto subsection = section.Subsection();
            for (int64_t i = 0; i < kFieldsPerStrip; ++i) {
                last = subsection.Field(kControlText, "Region");
                if (i == 0) AddThreshold(false);
            }
        }
    }
    void AddThreshold(bool enabled) {
        std::dynamic_pointer_cast<CThresholdSet>(last->ThresholdSets()->Add(0))->SetEnabled(enabled);
    }
    CRWCondFmt& State() { return *std::dynamic_pointer_cast<CRWDocumentFace>(document)->Document()->CondFmt(); }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Thresholds");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> document = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CFieldNode> last;
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
};

void Walk(benchmark::State& state, bool lastEnabled) {
    RWRuntime::ResetForThread();
    ThresholdsDocument made(state.range(0));
    if (lastEnabled) made.AddThreshold(true);
    auto& condFmt = made.State();
    benchmark::DoNotOptimize(condFmt.HasConditionalFormatting());  // lists the server makes on first use
    for (auto _ : state) {
        condFmt.InvalidateCache();
        benchmark::DoNotOptimize(condFmt.HasEnabledConditionalFormatting());
    }
    if (condFmt.HasEnabledConditionalFormatting() != lastEnabled) state.SkipWithError("wrong answer");
    state.SetComplexityN(state.range(0));
}

void BM_CondFmtFullWalk(benchmark::State& state) { Walk(state, false); }
void BM_CondFmtLastFieldEnabled(benchmark::State& state) { Walk(state, true); }

BENCHMARK(BM_CondFmtFullWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CondFmtLastFieldEnabled)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
