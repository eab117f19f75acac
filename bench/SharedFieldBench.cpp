#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "fields/CRWField.h"
#include "fields/CRWFieldsData.h"
#include "properties/modRWProperties.h"
#include "tracking/CRWUndoStack.h"

// Edits through the shared field implementation in one container of N fields: the time per edit
// must not grow with N.
namespace rw {
namespace {

constexpr const char* kContainer = "F";
constexpr int64_t kMoves = 10000;

struct Container {
    explicit Container(int64_t count) {
        modRWProperties::Initialize();
        document->Construct(nullptr, errorInfo, status);
        document->Storage()->Add2(kContainer, document->ID(), errorInfo, status);
        data->Construct(*document, kContainer, errorInfo, status);
        int32_t index = -1;
        for (int64_t i = 0; i < count; ++i) data->AddNew(RWFieldType::Text, index, errorInfo, 0, status);
        field.Initialize(*document, data, 0, errorInfo, status);
        if (status != RWStatus::Done) throw RWError(5, "the container could not be made");
    }

    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<CRWFieldsData> data = std::make_shared<CRWFieldsData>();
    CRWField field;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

// `edit` applied to 10k fields of a container of N one by one, the field re-bound each time as an
// iterator does; every edit is logged and announced.
template <class Edit>
void EditOneByOne(benchmark::State& state, Edit&& edit) {
    RWRuntime::ResetForThread();
    Container container(state.range(0));
    const int32_t rows = container.data->RecordCount();
    int64_t done = 0;
    for (auto _ : state) {
        for (int64_t step = 0; step < kMoves; ++step, ++done) {
            container.field.Reset(container.data, static_cast<int32_t>(done % rows));
            edit(container.field, done / rows);
        }
        state.PauseTiming();
        container.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
    state.SetComplexityN(state.range(0));
}

// The field at the back brought to the front each time (as when the host brings a whole selection
// forward).
void BM_BringToFrontOneByOne(benchmark::State& state) {
    EditOneByOne(state, [](CRWField& field, int64_t) { field.BringToFront(); });
}
BENCHMARK(BM_BringToFrontOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A new Left for each field, once per round over the container.
void BM_FieldLetOneByOne(benchmark::State& state) {
    EditOneByOne(state, [](CRWField& field, int64_t round) { field.SetLeft(1.0 + static_cast<double>(round)); });
}
BENCHMARK(BM_FieldLetOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
