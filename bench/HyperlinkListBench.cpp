/*
 * Compares reading and writing a hyperlink list with what pugixml alone needs for the same text.
 * LinkList builds the links, writes them once to xml in its constructor, and keeps both. The write
 * benchmark starts from the links, while the read and the two pugixml benchmarks start from xml,
 * so the figures for one N describe the same content. Building the fixture comes before the timed
 * work in each benchmark.
 */
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <utility>

#include "DocumentPaths.h"
#include "PugixmlFloor.h"
#include "TimedMaking.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "hyperlinks/RWHyperlinkList.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/RWError.h"

// A field's list of N hyperlinks read from its Hyperlinks XML and written back, next to pugixml
// parsing and printing the same bytes.
namespace rw {
namespace {

// A loaded document and a list of N links: a default address link first, then address links and,
// every fourth, a target link with two attributes; names and addresses hold characters to escape.
struct LinkList {
    explicit LinkList(int64_t size) {
        RWRuntime::ResetForThread();
        face = bench::LoadedDocument(builder.NewSession(), banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        for (int64_t i = 0; i < size; ++i) {
            auto link = std::make_shared<CRWHyperlink>();
            const std::string n = std::to_string(i);
            link->DisplayText = "Link " + n + " & more";
            link->IsDefault = i == 0;
            // Links 3, 7, 11 and so on become targets: 250 of 1000, the other 750 being addresses.
            // Link 0 never matches, so the default stays an address link.
            if (i % 4 == 3) {
                link->HyperlinkType = rwHyperlinkTarget;
                link->TargetGUID = report->ID();
                link->TargetType = report->Type();
                link->PromptAnswers = rwPromptAnswersPrompts;
                // Each target link gets the same two attributes, so 1000 links hold 500 attribute
                // entries.
                for (const char* guid : {"0000000000000000000000000000A001", "0000000000000000000000000000A002"})
                    link->Attributes.Add(Variant(guid), guid);
            } else {
                link->URL = "http://example.test/report?id=" + n + "&view=full";
            }
            links.push_back(std::move(link));
        }
        // Must come last, once links is complete, since the read and pugixml benchmarks work on
        // this string.
        xml = Write();
    }
    // Starts from an empty buffer pointer on each call and throws on failure, so a benchmark
    // cannot go on with a partial list.
    std::string Write() {
        std::shared_ptr<CRWStringConcatenator> buffer;
        ErrorInfoPtr info;
        if (WriteHyperlinkList(links, buffer, info) != RWStatus::Done) throw RWError(info->Number(), info->Description());
        return buffer->TakeString();
    }
    // Parses xml into a new list against the loaded document. The rename flag is an output the
    // call requires; its value is not used here.
    RWHyperlinkList Read() {
        RWHyperlinkList read;
        bool rename = false;
        ErrorInfoPtr info;
        const RWHyperlinkProperties record{"", xml, true, false, ""};
        if (ReadHyperlinkList(*document, record, read, rename, info) != RWStatus::Done)
            throw RWError(info->Number(), info->Description());
        return read;
    }

    // The builder precedes report and banded because their initializers call it.
    server::CServerBuilder builder;
    std::shared_ptr<server::CReport> report = builder.AddReport("Sales");
    server::BandedDefinition banded = builder.AddBandedDefinition("Links");
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
    RWHyperlinkList links;
    std::string xml;
};

// An item is one link in the pugixml runs too, so their rates can be set directly beside those of
// the list code.
void Items(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_HyperlinkListRead(benchmark::State& state) {
    LinkList list(state.range(0));
    RWHyperlinkList read;
    bench::TimeMaking(state, read, [&] { return list.Read(); });
    Items(state);
}
BENCHMARK(BM_HyperlinkListRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_HyperlinkListWrite(benchmark::State& state) {
    LinkList list(state.range(0));
    // The returned string is a temporary, so freeing it falls inside the timed loop as well.
    for (auto _ : state) benchmark::DoNotOptimize(list.Write());
    Items(state);
}
BENCHMARK(BM_HyperlinkListWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_HyperlinkListPugixmlParse(benchmark::State& state) {
    LinkList list(state.range(0));
    // Held by pointer because a pugi::xml_document cannot be copied; the lambda hands over
    // ownership of the parsed tree instead.
    std::unique_ptr<pugi::xml_document> parsed;
    bench::TimeMaking(state, parsed, [&] {
        auto document = std::make_unique<pugi::xml_document>();
        benchmark::DoNotOptimize(bench::ParseFloor(*document, list.xml));
        return document;
    });
    Items(state);
}
BENCHMARK(BM_HyperlinkListPugixmlParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_HyperlinkListPugixmlPrint(benchmark::State& state) {
    LinkList list(state.range(0));
    pugi::xml_document document;
    // Parsed once before the loop, which leaves only the printing to be timed.
    bench::ParseFloor(document, list.xml);
    for (auto _ : state) benchmark::DoNotOptimize(bench::PrintFloor(document, list.xml.size()));
    Items(state);
}
BENCHMARK(BM_HyperlinkListPugixmlPrint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
