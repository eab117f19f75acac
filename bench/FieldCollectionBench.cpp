#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "FieldTable.h"
#include "PugixmlFloor.h"
#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWSDP.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/server/CServerBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"
#include "reportwriting/ZEPRWFactory.h"
#include "tracking/CRWUndoStack.h"

// The field collection of one strip of N fields: adding them one by one, pasting an "eFs" of N,
// removing them one by one and writing the collection's "eFs" next to pugixml printing the same
// bytes. Each run that adds or removes works on a document made for it outside the timed region.
namespace rw {
namespace {

// A loaded document and the fields of its detail strip, each creation mirrored on the server and
// logged as a host would have it.
class StripFields {
public:
    StripFields() {
        document_->Load(session_, banded_.definition, false, errorInfo_, status_);
        Check();
        own_ = std::dynamic_pointer_cast<CRWDocumentFace>(document_)->Document();
        const auto sections = own_->Layouts()->ItemByIndex(1)->Sections();
        for (int32_t index = 1; index <= sections->Count() && !fields_; ++index) {
            const auto section = sections->ItemByIndex(index);
            if (section->SectionType() == RWSectionType::Detail)
                fields_ = section->Subsections()->ItemByIndex(1)->Fields();
        }
        if (!fields_) throw RWError(5, "the document has no detail strip");
    }
    ~StripFields() { document_->Terminate(); }
    StripFields(const StripFields&) = delete;
    StripFields& operator=(const StripFields&) = delete;

    CRWFields& Fields() { return *fields_; }
    CRWDocument& Document() { return *own_; }
    // A text field added as the host adds one; its row.
    int32_t AddText(int64_t n) {
        int32_t row = -1;
        if (fields_->AddText("Text", 0.01 * static_cast<double>(n % 500), 0.1, 1, 0.25, row, errorInfo_) !=
            RWStatus::Done)
            throw RWError(5, "a text field could not be added");
        return row;
    }
    // `count` texts, and one reference in a hundred fields (a provider from a field to the one
    // fifty further on), as grid/graphs and selectors would hold them. The undo log starts empty.
    std::vector<int32_t> AddTexts(int64_t count) {
        std::vector<int32_t> rows;
        rows.reserve(static_cast<size_t>(count));
        for (int64_t n = 0; n < count; ++n) rows.push_back(AddText(n));
        const auto references = std::dynamic_pointer_cast<CRWReferences>(own_->References());
        for (size_t from = 0; from + 50 < rows.size(); from += 100) {
            auto provider = std::make_shared<CRWSDP>();
            provider->Construct2(Data().ID(rows[from]), Data().ID(rows[from + 50]), errorInfo_, status_);
            references->Add(provider);
        }
        own_->UndoStack()->Clear();
        return rows;
    }
    CRWFieldsData& Data() { return *fields_->Data(); }
    std::string XML() {
        CRWStringConcatenator buffer;
        Save(buffer);
        return buffer.GetString();
    }
    void Save(CRWStringConcatenator& buffer) {
        fields_->SaveToXML(buffer, errorInfo_, status_);
        Check();
    }
    void Check() const {
        if (status_ != RWStatus::Done)
            throw RWError(errorInfo_ ? errorInfo_->Number() : 5, errorInfo_ ? errorInfo_->Description() : "failed");
    }
    ErrorInfoPtr& Errors() { return errorInfo_; }
    RWStatus& Status() { return status_; }

private:
    server::CServerBuilder builder_;
    server::BandedDefinition banded_ = builder_.AddBandedDefinition("Fields");
    std::shared_ptr<IServerSession> session_ = builder_.NewSession();
    std::shared_ptr<IZEPRWDocument> document_ = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> own_;
    std::shared_ptr<CRWFields> fields_;
    ErrorInfoPtr errorInfo_;
    RWStatus status_ = RWStatus::Failed;
};

// Runs `timed` once per iteration on a strip that `prepare` set up outside the timed region; the
// strip is let go outside it too.
template <class Prepare, class Timed>
void OnFreshStrips(benchmark::State& state, Prepare&& prepare, Timed&& timed) {
    bench::KeepFreedMemory();
    RWRuntime::ResetForThread();
    std::optional<StripFields> strip;
    // One round before the timed ones: the first pages a process's heap takes cost far more on a
    // virtual machine than the work done in them (as in bench/TimedMaking.h).
    strip.emplace();
    auto warmUp = prepare(*strip);
    bench::MergeFreedChunks();
    timed(*strip, warmUp);
    for (auto _ : state) {
        state.PauseTiming();
        strip.reset();
        strip.emplace();
        auto prepared = prepare(*strip);
        bench::MergeFreedChunks();
        state.ResumeTiming();
        timed(*strip, prepared);
    }
    strip.reset();
    state.SetComplexityN(state.range(0));
}

void BM_FieldsAddOneByOne(benchmark::State& state) {
    OnFreshStrips(
        state, [](StripFields&) { return 0; },
        [&](StripFields& strip, int) {
            for (int64_t n = 0; n < state.range(0); ++n) strip.AddText(n);
        });
}
BENCHMARK(BM_FieldsAddOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// An "eFs" of N texts pasted into an empty strip (new IDs and names, each field logged).
void BM_FieldsPaste(benchmark::State& state) {
    RWRuntime::ResetForThread();
    XMLDOMDocument payload;
    {
        StripFields source;
        source.AddTexts(state.range(0));
        payload.LoadXML(source.XML());
    }
    const XMLDOMElement element = payload.DocumentElement();
    OnFreshStrips(
        state, [](StripFields&) { return 0; },
        [&](StripFields& strip, int) {
            strip.Fields().LoadFromXML(3, element, strip.Errors(), strip.Status());
            strip.Check();
        });
}
BENCHMARK(BM_FieldsPaste)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Every field of N removed one by one, each as one undo step: `order` puts the rows (back to
// front as made) in the order of removal.
template <class Order>
void RemoveOneByOne(benchmark::State& state, Order&& order) {
    OnFreshStrips(
        state,
        [&](StripFields& strip) {
            auto rows = strip.AddTexts(state.range(0));
            order(rows);
            return rows;
        },
        [](StripFields& strip, const std::vector<int32_t>& rows) {
            for (const int32_t row : rows) {
                if (strip.Fields().Remove(row, true, strip.Errors()) != RWStatus::Done)
                    throw RWError(5, "a field could not be removed");
            }
        });
}

// The front-most field each time, as a host deleting what it drew last.
void BM_FieldsRemoveFrontMost(benchmark::State& state) {
    RemoveOneByOne(state, [](std::vector<int32_t>& rows) { std::reverse(rows.begin(), rows.end()); });
}
BENCHMARK(BM_FieldsRemoveFrontMost)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A thousand fields of N removed at random places in the z-order: the time per removal should not
// grow with N.
void BM_FieldsRemoveThousandAtRandom(benchmark::State& state) {
    RemoveOneByOne(state, [](std::vector<int32_t>& rows) {
        std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
        rows.resize(std::min<size_t>(rows.size(), 1000));
    });
}
BENCHMARK(BM_FieldsRemoveThousandAtRandom)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Into one buffer that keeps its size from one pass to the next, as the floor's reserved string.
void BM_FieldsSaveToXML(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripFields strip;
    strip.AddTexts(state.range(0));
    CRWStringConcatenator buffer;
    strip.Save(buffer);
    for (auto _ : state) {
        buffer.Reset();
        strip.Save(buffer);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FieldsSaveToXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The floor: pugixml printing the same bytes into a reserved string.
void BM_FieldsXMLPrintFloor(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StripFields strip;
    strip.AddTexts(state.range(0));
    const std::string xml = strip.XML();
    pugi::xml_document parsed;
    bench::ParseFloor(parsed, xml);
    for (auto _ : state) benchmark::DoNotOptimize(bench::PrintFloor(parsed, xml.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FieldsXMLPrintFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
