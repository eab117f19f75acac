#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldText.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWUndoStack.h"

// Text fields of one container of N, pasted onto (LoadFromXML, formatting only) and changed
// (ChangeProperty) a fixed number of times per run, spread over all N: the time per edit must not
// grow with N. Every edit is logged and announced; the log is cleared between runs.
namespace rw {
namespace {

struct Texts {
    explicit Texts(int64_t count) {
        RWRuntime::ResetForThread();
        modRWProperties::Initialize();
        document->Construct(nullptr, errorInfo, status);
        document->Storage()->Add2("F", document->ID(), errorInfo, status);
        table->Construct(*document, "F", errorInfo, status);
        for (int64_t i = 0; i < count; ++i) {
            int32_t row = -1;
            table->AddNew(RWFieldType::Text, row, errorInfo, 0, status);
            auto text = std::make_shared<CRWFieldText>();
            text->Initialize(*document, table, row, errorInfo, status);
            if (status != RWStatus::Done) throw RWError(5, "a text field could not be made");
            texts.push_back(std::move(text));
        }
    }
    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<CRWFieldsData> table = std::make_shared<CRWFieldsData>();
    std::vector<std::shared_ptr<CRWFieldText>> texts;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

constexpr int64_t kPastes = 1000;
constexpr int64_t kChanges = 10000;

// `edit` applied `steps` times per run, each time to the next field of the N.
template <class Edit>
void EditSpread(benchmark::State& state, int64_t steps, Edit&& edit) {
    Texts fields(state.range(0));
    const auto count = static_cast<int64_t>(fields.texts.size());
    int64_t done = 0;
    for (auto _ : state) {
        for (int64_t step = 0; step < steps; ++step, ++done) edit(*fields.texts[done % count], done / count, fields);
        state.PauseTiming();
        fields.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.SetComplexityN(state.range(0));
}

void BM_TextFieldPasteFormatting(benchmark::State& state) {
    XMLDOMDocument xml;
    xml.LoadXML(R"(<eF><eC/><eS aBC="255" aFB="True" aFN="Arial" aFS="12" aPT="0.5" aWW="False"/></eF>)");
    const XMLDOMElement element = xml.DocumentElement();
    // Every other round pastes the defaults back, so each paste changes the field.
    XMLDOMDocument plain;
    plain.LoadXML("<eF><eC/><eS/></eF>");
    const XMLDOMElement defaults = plain.DocumentElement();
    EditSpread(state, kPastes, [&](CRWFieldText& text, int64_t round, Texts& fields) {
        text.LoadFromXML(round % 2 == 0 ? element : defaults, 4, 0, fields.errorInfo);
    });
}

void BM_TextFieldChangeProperty(benchmark::State& state) {
    EditSpread(state, kChanges, [](CRWFieldText& text, int64_t round, Texts& fields) {
        text.ChangeProperty(38, Variant(static_cast<int32_t>(11 + round % 2)), fields.errorInfo);
    });
}

BENCHMARK(BM_TextFieldPasteFormatting)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TextFieldChangeProperty)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
