#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "DocumentPaths.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ZEPRWFactory.h"

namespace rw {
namespace {

using namespace server;

// A banded definition of `count` strips spread over its bands: one group-by level per thousand
// strips, each band (page, report, group and detail sections) holding an even share.
struct BandedLayout {
    explicit BandedLayout(int64_t count)
        : banded(builder.AddBandedDefinition("Layout", std::vector<std::vector<std::shared_ptr<IServerObject>>>(
                                                         static_cast<std::size_t>(std::max<int64_t>(1, count / 1000)),
                                                         {builder.AddAttribute("Region")}))) {
        std::vector<CNodeBuilder> bands = {banded.pageHeader, banded.reportHeader, banded.detailHeader, banded.detail,
                                           banded.detailFooter, banded.reportFooter, banded.pageFooter};
        const auto& formats = builder.Server()->Formats();
        for (const auto& level : banded.levels) {
            const auto& children = level.Node()->Children();
            bands.emplace_back(banded.definition, children.At(0), formats);
            bands.emplace_back(banded.definition, children.At(children.Size() - 1), formats);
        }
        // Each band builder stands at the band's first strip; its parent is the band.
        std::vector<CNodeBuilder> sections;
        for (auto& band : bands) {
            const auto parent = std::static_pointer_cast<CDefinitionNode>(band.Node()->OwnParent());
            sections.emplace_back(banded.definition, band.Node()->SectionType() == kSectionSubsection ? parent : band.Node(),
                                  formats);
        }
        for (int64_t made = 0; made < count - static_cast<int64_t>(sections.size()); ++made) {
            sections[static_cast<std::size_t>(made) % sections.size()].Subsection();
        }
        Loaded()->Save(Variant());  // loads then read a definition of the current version
    }
    std::shared_ptr<IZEPRWDocument> Loaded() { return bench::LoadedDocument(session, banded.definition); }

    CServerBuilder builder;
    BandedDefinition banded;
    std::shared_ptr<IServerSession> session = builder.NewSession();
};

void BM_LayoutDocumentLoad(benchmark::State& state) { bench::DocumentLoadPath<BandedLayout>(state); }
BENCHMARK(BM_LayoutDocumentLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LayoutDocumentSave(benchmark::State& state) { bench::DocumentSavePath<BandedLayout>(state); }
BENCHMARK(BM_LayoutDocumentSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LayoutDocumentSaveToXML(benchmark::State& state) { bench::DocumentSaveToXMLPath<BandedLayout>(state); }
BENCHMARK(BM_LayoutDocumentSaveToXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The floors: pugixml printing the same document into a string reserved for it, and parsing it.
void BM_LayoutDocumentXMLPrintFloor(benchmark::State& state) { bench::DocumentXMLPrintFloor<BandedLayout>(state); }
BENCHMARK(BM_LayoutDocumentXMLPrintFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LayoutDocumentXMLParseFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    BandedLayout definition(state.range(0));
    const std::string xml = definition.Loaded()->SaveToXML();
    for (auto _ : state) {
        pugi::xml_document parsed;
        benchmark::DoNotOptimize(bench::ParseFloor(parsed, xml));
    }
}
BENCHMARK(BM_LayoutDocumentXMLParseFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One rebuild of the flat lists and the strips' names: linear in sections and strips.
void BM_LayoutReset(benchmark::State& state) {
    RWRuntime::ResetForThread();
    BandedLayout definition(state.range(0));
    auto face = definition.Loaded();
    auto layout = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document()->Layouts()->ItemByIndex(1);
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    for (auto _ : state) {
        layout->Reset(info, status);
        if (status != RWStatus::Done) state.SkipWithError("the reset failed");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutReset)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
