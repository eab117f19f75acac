#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWNameManager.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "support/FieldKinds.h"
#include "support/LayoutObjects.h"

// Default names in a document whose text fields are already named Text1 ... TextN: the next
// name is TextN+1, found after N failed attempts. The manager gathers the names in scope once
// per call, so a call costs one walk over the fields and N set lookups, next to pugixml parsing
// and printing the same names as XML.
namespace rw {
namespace {

constexpr int kSubsections = 10;

// A text field that answers its name without the stand-ins' bookkeeping.
class NamedField : public test::TestTextField {
public:
    NamedField(std::string id, std::string name)
        : TestTextField(std::move(id)), name_(std::move(name)) {}
    std::string Name() override { return name_; }

private:
    std::string name_;
};

class NamedDocument {
public:
    explicit NamedDocument(int64_t fields) : document_(CRWDocument::Create()) {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        document_->Construct(nullptr, errorInfo, status);
        auto layouts = std::make_shared<test::TestLayouts>(document_->NextID());
        document_->Storage()->Add1(layouts, document_->ID(), errorInfo, status);
        auto layout = std::make_shared<test::TestLayout>(document_->NextID(), "Layout1");
        layouts->layouts.push_back(layout);
        for (int s = 0; s < kSubsections; ++s) {
            layout->subsections->subsections.push_back(
                std::make_shared<test::TestSubsection>(document_->NextID()));
        }
        for (int64_t n = 1; n <= fields; ++n) {
            auto& subsection = static_cast<test::TestSubsection&>(
                *layout->subsections->subsections[size_t(n % kSubsections)]);
            subsection.fields->fields.push_back(
                std::make_shared<NamedField>(document_->NextID(), "Text" + std::to_string(n)));
        }
    }
    CRWDocument& Document() { return *document_; }

private:
    std::shared_ptr<CRWDocument> document_;
};

// The (N+1)-th default name of a fresh manager, whose counter starts at 0.
void BM_DefaultFieldNameAfterNNames(benchmark::State& state) {
    RWRuntime::Current();
    NamedDocument named(state.range(0));
    const std::string expected = "Text" + std::to_string(state.range(0) + 1);
    for (auto _ : state) {
        state.PauseTiming();
        CRWNameManager names;
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        names.Initialize(named.Document(), errorInfo, status);
        state.ResumeTiming();
        const std::string name = names.GetFieldName(9);
        if (name != expected) state.SkipWithError("unexpected name");
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_DefaultFieldNameAfterNNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A further name of the same manager: one walk, one attempt.
void BM_NextDefaultFieldName(benchmark::State& state) {
    RWRuntime::Current();
    NamedDocument named(state.range(0));
    CRWNameManager& names = *named.Document().NameManager();
    names.GetFieldName(9);
    for (auto _ : state) benchmark::DoNotOptimize(names.GetFieldName(9));
}
BENCHMARK(BM_NextDefaultFieldName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same names as the field elements of a document's XML.
std::string NamesXML(int64_t fields) {
    std::string xml = "<eFs>";
    for (int64_t n = 1; n <= fields; ++n) xml += "<eF aNm=\"Text" + std::to_string(n) + "\"/>";
    return xml + "</eFs>";
}

void BM_PugixmlParseNames(benchmark::State& state) {
    const std::string xml = NamesXML(state.range(0));
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(xml.data(), xml.size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_PugixmlParseNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

void BM_PugixmlPrintNames(benchmark::State& state) {
    const std::string xml = NamesXML(state.range(0));
    pugi::xml_document document;
    document.load_buffer(xml.data(), xml.size());
    for (auto _ : state) {
        StringWriter writer;
        document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
        benchmark::DoNotOptimize(writer.text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_PugixmlPrintNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
