#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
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

std::string BuildElement(const std::string& text) {
    CRWStringConcatenator builder;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    builder.Initialize(1000, errorInfo, status);
    builder.Append("<eF", errorInfo, status);
    builder.Append(RWGetAttrXML("aV", RWReplaceWithEscapeChars(text)), errorInfo, status);
    builder.Append("/>", errorInfo, status);
    return builder.GetString();
}

const std::string& ElementBytes() {
    static const std::string bytes = BuildElement(UserText());
    return bytes;
}

void SetBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_EscapeAttributeText10MB(benchmark::State& state) {
    RWRuntime::Current();
    for (auto _ : state) benchmark::DoNotOptimize(RWReplaceWithEscapeChars(UserText()));
    SetBytes(state, UserText().size());
}
BENCHMARK(BM_EscapeAttributeText10MB)->Unit(benchmark::kMillisecond);

// Escape, attribute text and the element appended to a builder of the writers' starting size.
void BM_BuildAttributeElement10MB(benchmark::State& state) {
    RWRuntime::Current();
    for (auto _ : state) benchmark::DoNotOptimize(BuildElement(UserText()));
    SetBytes(state, UserText().size());
}
BENCHMARK(BM_BuildAttributeElement10MB)->Unit(benchmark::kMillisecond);

// Our reading path: parse through the DOM and take the attribute's text.
void BM_ReadAttributeElement10MB(benchmark::State& state) {
    RWRuntime::Current();
    for (auto _ : state) {
        XMLDOMDocument document;
        document.Load(ElementBytes());
        Variant value;
        RWGetXMLAttribute(value, document.DocumentElement(), "aV");
        benchmark::DoNotOptimize(value);
    }
    SetBytes(state, ElementBytes().size());
}
BENCHMARK(BM_ReadAttributeElement10MB)->Unit(benchmark::kMillisecond);

void BM_PugixmlParse10MB(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(ElementBytes().data(), ElementBytes().size()));
    }
    SetBytes(state, ElementBytes().size());
}
BENCHMARK(BM_PugixmlParse10MB)->Unit(benchmark::kMillisecond);

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

void BM_PugixmlPrint10MB(benchmark::State& state) {
    pugi::xml_document document;
    document.load_buffer(ElementBytes().data(), ElementBytes().size());
    size_t printed = 0;
    for (auto _ : state) {
        StringWriter writer;
        document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
        printed = writer.text.size();
        benchmark::DoNotOptimize(writer.text);
    }
    SetBytes(state, printed);
}
BENCHMARK(BM_PugixmlPrint10MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
