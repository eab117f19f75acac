#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "platform/xml/XMLDOMDocument.h"

// The XML DOM's strict reading next to pugixml parsing the same bytes, the floor it is held to.

namespace rw {
namespace {

// A document as the library writes one: `count` field elements in sections, with escaped text.
std::string DocumentText(int64_t count) {
    std::string text = "<eD aID=\"R1\"><eP aW=\"8.5\"/>";
    for (int64_t i = 0; i < count; ++i) {
        if (i % 100 == 0) text += (i == 0 ? "" : "</eSe>") + std::string("<eSe aID=\"S") + std::to_string(i) + "\" aS=\"6\">";
        const std::string id = std::to_string(i);
        text += "<eF aID=\"F" + id + "\" aN=\"Text" + id + "\" aX=\"1.25\" aY=\"0.5\" aV=\"Revenue &#38; cost&#59; caf\xC3\xA9 " +
                id + "\"><eFmt aB=\"-1\"/></eF>";
    }
    return text + (count > 0 ? "</eSe>" : "") + "</eD>";
}

void BM_XMLDOMLoad(benchmark::State& state) {
    const std::string text = DocumentText(state.range(0));
    XMLDOMDocument document;
    for (auto _ : state) benchmark::DoNotOptimize(document.LoadXML(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XMLDOMLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_XMLDOMLoadPugixmlFloor(benchmark::State& state) {
    const std::string text = DocumentText(state.range(0));
    pugi::xml_document document;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XMLDOMLoadPugixmlFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw
