#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldText.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWUndoStack.h"

// N text fields of one container, each pasted onto (LoadFromXML, formatting only) and changed
// (ChangeProperty) once per run: the time per field must not grow with N.
namespace rw {
namespace {

struct Texts {
    explicit Texts(int64_t count) {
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

void BM_TextFieldPasteFormatting(benchmark::State& state) {
    Texts fields(state.range(0));
    XMLDOMDocument xml;
    xml.LoadXML(R"(<eF><eC/><eS aBC="255" aFB="True" aFN="Arial" aFS="12" aPT="0.5" aWW="False"/></eF>)");
    const XMLDOMElement element = xml.DocumentElement();
    for (auto _ : state) {
        for (const auto& text : fields.texts) text->LoadFromXML(element, 4, 0, fields.errorInfo);
        state.PauseTiming();
        fields.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.range(0) * state.iterations());
}

void BM_TextFieldChangeProperty(benchmark::State& state) {
    Texts fields(state.range(0));
    int32_t size = 10;
    for (auto _ : state) {
        ++size;
        for (const auto& text : fields.texts) text->ChangeProperty(38, Variant(size), fields.errorInfo);
        state.PauseTiming();
        fields.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.range(0) * state.iterations());
}

BENCHMARK(BM_TextFieldPasteFormatting)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFieldChangeProperty)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
