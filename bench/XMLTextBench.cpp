#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <utility>

#include "PugixmlFloor.h"
#include "TimedMaking.h"

#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "core/RWXMLWriter.h"
#include "core/modRWXML.h"
#include "platform/xml/XMLDOMDocument.h"

// Escaping and building attribute text, next to pugixml parsing and printing the same bytes:
// pugixml is the floor our XML paths are measured against.

namespace rw {
namespace {

constexpr size_t kTextBytes = 10 * 1024 * 1024;

// User text as captions and expressions hold it: words, blanks, some markup characters, lines.
const std::string& UserText() {
    static const std::string text = [] {
        const std::string piece = "Revenue & cost; <Region> \"North\" #1\r\nMargin 12.5% caf\xC3\xA9 ";
        std::string out;
        out.reserve(kTextBytes + piece.size());
        while (out.size() < kTextBytes) out += piece;
        out.resize(kTextBytes);
        return out;
    }();
    return text;
}

// As the writers write an element: into a builder of their starting size, the user text escaped
// in place, the text moved out.
std::string BuildElement(const std::string& text) {
    CRWStringConcatenator builder;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    builder.Initialize(1000, errorInfo, status);
    RWXMLWriter(builder, errorInfo).Text("<eF").EscapedAttribute("aV", text).Text("/>");
    return builder.TakeString();
}

const std::string& ElementBytes() {
    static const std::string bytes = BuildElement(UserText());
    return bytes;
}

// The texts are made once, before the first timed iteration of whichever benchmark runs first.
void MakeTexts() {
    RWRuntime::Current();
    ElementBytes();
}

void SetBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_EscapeAttributeText10MB(benchmark::State& state) {
    MakeTexts();
    for (auto _ : state) benchmark::DoNotOptimize(RWReplaceWithEscapeChars(UserText()));
    SetBytes(state, UserText().size());
}
BENCHMARK(BM_EscapeAttributeText10MB)->Unit(benchmark::kMillisecond);

// Escape, attribute text and the element appended to a builder of the writers' starting size.
void BM_BuildAttributeElement10MB(benchmark::State& state) {
    MakeTexts();
    for (auto _ : state) benchmark::DoNotOptimize(BuildElement(UserText()));
    SetBytes(state, UserText().size());
}
BENCHMARK(BM_BuildAttributeElement10MB)->Unit(benchmark::kMillisecond);

// Our reading path: parse through the DOM and take the attribute's text.
void BM_ReadAttributeElement10MB(benchmark::State& state) {
    MakeTexts();
    std::pair<std::unique_ptr<XMLDOMDocument>, Variant> read;  // let go outside the timed region
    bench::TimeMaking(state, read, [] {
        auto document = std::make_unique<XMLDOMDocument>();
        document->Load(ElementBytes());
        Variant value;
        RWGetXMLAttribute(value, document->DocumentElement(), "aV");
        return std::make_pair(std::move(document), std::move(value));
    });
    SetBytes(state, ElementBytes().size());
}
BENCHMARK(BM_ReadAttributeElement10MB)->Unit(benchmark::kMillisecond);

void BM_PugixmlParse10MB(benchmark::State& state) {
    MakeTexts();
    std::unique_ptr<pugi::xml_document> parsed;
    bench::TimeMaking(state, parsed, [] {
        auto document = std::make_unique<pugi::xml_document>();
        benchmark::DoNotOptimize(bench::ParseFloor(*document, ElementBytes()));
        return document;
    });
    SetBytes(state, ElementBytes().size());
}
BENCHMARK(BM_PugixmlParse10MB)->Unit(benchmark::kMillisecond);

void BM_PugixmlPrint10MB(benchmark::State& state) {
    pugi::xml_document document;
    MakeTexts();
    bench::ParseFloor(document, ElementBytes());
    for (auto _ : state) benchmark::DoNotOptimize(bench::PrintFloor(document, ElementBytes().size()));
    SetBytes(state, ElementBytes().size());
}
BENCHMARK(BM_PugixmlPrint10MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
