#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ZEPRWFactory.h"
#include "tracking/CRWUndoStack.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {
namespace {

using namespace server;

// A loaded document whose definition holds one detail section node of `count` strips, and a
// section read from it.
struct StripsDocument {
    explicit StripsDocument(int64_t count) {
        auto node = banded.content.Section(kSectionDetail);
        for (int64_t i = 0; i < count; ++i) node.Subsection();
        sectionNode = node.Node();
        document->Load(session, banded.definition, false, info, status);
        Check();
        section = NewSection();
    }
    void Check() const {
        if (status != RWStatus::Done) throw RWError(info ? info->Number() : 5, info ? info->Description() : "failed");
    }
    std::shared_ptr<CRWSection> NewSection() {
        auto made = std::make_shared<CRWSection>();
        made->Construct(*document, std::string(), RWSectionType::Detail, info, status);
        Check();
        document->Storage()->Add1(made, document->ID(), info, status);
        Check();
        made->Load(sectionNode, info, status);
        Check();
        return made;
    }
    std::string StripsXML() {
        CRWStringConcatenator buffer;
        buffer.Initialize(1000, info, status);
        section->Subsections()->SaveToXML(buffer, info, status);
        Check();
        return buffer.GetString();
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Strips");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    std::shared_ptr<IDefinitionNode> sectionNode;
    std::shared_ptr<CRWSection> section;
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
};

void BM_SectionLoad(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripsDocument strips(state.range(0));
    for (auto _ : state) {
        auto loaded = strips.NewSection();
        state.PauseTiming();
        loaded->Terminate(TerminateMode::SubsectionRemoved);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SectionLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SectionSave(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripsDocument strips(state.range(0));
    // The first save gives every strip node its format; the timed saves write into them.
    strips.section->Save(strips.info, strips.status);
    strips.Check();
    for (auto _ : state) {
        strips.section->Save(strips.info, strips.status);
        strips.Check();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SectionSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Into one buffer that keeps its size from one pass to the next, as the floor's reserved string:
// a first pass outside the timed region sizes it (and lets every strip find its fields once).
void BM_SubsectionsSaveToXML(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripsDocument strips(state.range(0));
    CRWStringConcatenator buffer;
    buffer.Initialize(1000, strips.info, strips.status);
    strips.section->Subsections()->SaveToXML(buffer, strips.info, strips.status);
    strips.Check();
    for (auto _ : state) {
        buffer.Reset();
        strips.section->Subsections()->SaveToXML(buffer, strips.info, strips.status);
        strips.Check();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SubsectionsSaveToXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The floor: pugixml printing the same bytes into a reserved string.
void BM_SubsectionsXMLPrintFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripsDocument strips(state.range(0));
    const std::string xml = strips.StripsXML();
    pugi::xml_document parsed;
    parsed.load_buffer(xml.data(), xml.size());
    struct Writer : pugi::xml_writer {
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
        std::string text;
    };
    for (auto _ : state) {
        Writer writer;
        writer.text.reserve(xml.size());
        parsed.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
        benchmark::DoNotOptimize(writer.text);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SubsectionsXMLPrintFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// One new strip after the last: its cost must not grow with the strips already there. Each is
// taken out again outside the timed region, so every one is added to a section of N strips.
void BM_AddAfterLast(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripsDocument strips(state.range(0));
    const auto collection = strips.section->Subsections();
    for (auto _ : state) {
        std::shared_ptr<CRWSubsection> added;
        collection->AddAfter(collection->ItemByIndex(collection->Count())->ID(), added, strips.info, strips.status);
        strips.Check();
        state.PauseTiming();
        collection->Remove(added->ID(), strips.info, strips.status);
        strips.Check();
        strips.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddAfterLast)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
}  // namespace rw
