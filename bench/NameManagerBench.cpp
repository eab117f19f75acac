#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWNameManager.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "support/FieldKinds.h"
#include "support/LayoutObjects.h"

// Default names in a document whose text fields are already named Text1 ... TextN: the first
// name a fresh manager hands out is TextN+1, found after one walk over the fields and N failed
// attempts; every further name costs one lookup, as the names in scope are kept, not gathered
// anew. Names do no XML work, so no pugixml floor stands beside them.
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
                std::make_shared<NamedField>(document_->NextID(), std::string("Text").append(std::to_string(n))));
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
    const std::string expected = std::string("Text").append(std::to_string(state.range(0) + 1));
    std::optional<CRWNameManager> names;  // made and let go outside the timed region
    for (auto _ : state) {
        state.PauseTiming();
        names.emplace();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        names->Initialize(named.Document(), errorInfo, status);
        state.ResumeTiming();
        const std::string name = names->GetFieldName(9);
        if (name != expected) state.SkipWithError("unexpected name");
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_DefaultFieldNameAfterNNames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A further name of the same manager: one attempt, whatever the size of the document.
void BM_NextDefaultFieldName(benchmark::State& state) {
    RWRuntime::Current();
    NamedDocument named(state.range(0));
    CRWNameManager& names = *named.Document().NameManager();
    names.GetFieldName(9);
    for (auto _ : state) benchmark::DoNotOptimize(names.GetFieldName(9));
}
BENCHMARK(BM_NextDefaultFieldName)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw
