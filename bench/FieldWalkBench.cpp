#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "FieldTable.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWFieldsFace.h"
#include "fields/CRWFieldsIterator.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWFieldContainer.h"
#include "fields/RWFieldKindTable.h"
#include "layout/CRWLayout.h"
#include "properties/modRWProperties.h"
#include "reportwriting/IZEPRWField.h"
#include "tracking/CRWUndoStack.h"

// Walks over the fields of a container and over a selection of N fields, and the changes a
// selection applies to all its fields: the time per field must not grow with N.
namespace rw {
namespace {

// A subsection or panel reduced to what the walks use: its own field collection.
class Holder : public IRWFieldContainer, public IRWObject {
public:
    explicit Holder(std::string id) : id_(std::move(id)) {}
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return true; }
    RWObjectType ObjectType() override { return RWObjectType::Field; }
    std::string COMFieldGroupKey() override { return {}; }
    std::string COMKey() override { return {}; }
    std::shared_ptr<IRWFields> FieldCollection() override { return fields; }
    RWStatus GetVKBFieldGroupNode(bool, std::shared_ptr<IDefinitionNode>&, ErrorInfoPtr&) override {
        return RWStatus::Failed;
    }
    double Height() override { return 0.0; }
    double Left() override { return 0.0; }
    std::shared_ptr<CRWSubsection> Subsection() override { return nullptr; }
    double Top() override { return 0.0; }
    double Width() override { return 0.0; }

    std::shared_ptr<CRWFields> fields = std::make_shared<CRWFields>();

private:
    std::string id_;
};

std::shared_ptr<IRWObject> MakePanel(CRWDocument&, CRWFieldsData& table, int32_t row, ErrorInfoPtr&,
                                     RWStatus& status) {
    status = RWStatus::Done;
    return std::make_shared<Holder>(table.ID(row));
}

// A document whose top container holds `lines` lines and `panels` panels of `perPanel` lines.
struct Fields {
    Fields(int64_t lines, int64_t panels = 0, int64_t perPanel = 0) {
        bench::KeepFreedMemory();
        RWRuntime::ResetForThread();
        modRWProperties::Initialize();
        previous = SetFieldKindEntry(RWFieldType::Panel, {&MakePanel});
        document->Construct(nullptr, errorInfo, status);
        Hold(top, document->ID());
        for (int64_t n = 0; n < lines; ++n) Add(*top, RWFieldType::Line);
        for (int64_t p = 0; p < panels; ++p) {
            const auto panel = std::static_pointer_cast<Holder>(document->Storage()->GetObject(Add(*top, RWFieldType::Panel)));
            Hold(panel, panel->ID());
            for (int64_t n = 0; n < perPanel; ++n) Add(*panel, RWFieldType::Line);
        }
        Check();
    }
    ~Fields() { SetFieldKindEntry(RWFieldType::Panel, previous); }
    RWFieldKindEntry previous;

    void Hold(const std::shared_ptr<Holder>& holder, const std::string& parent) {
        if (holder == top) document->Storage()->Add1(holder, parent, errorInfo, status);
        holder->fields->Construct(*document, std::string(), errorInfo, status);
        document->Storage()->Add1(holder->fields, holder->ID(), errorInfo, status);
        Check();
    }
    std::string Add(Holder& holder, RWFieldType kind) {
        int32_t row = -1;
        const auto& data = holder.fields->Data();
        data->AddNew(kind, row, errorInfo, 0, status);
        return data->ID(row);
    }
    void Check() const {
        if (status != RWStatus::Done) throw RWError(5, "the fields could not be made");
    }
    // Every line of the top container, selected.
    std::shared_ptr<CRWSelectedFields> SelectAll() {
        auto selected = std::make_shared<CRWSelectedFields>();
        selected->Initialize(document, layout);
        std::shared_ptr<CRWFieldsIterator> fields;
        top->fields->GetIterator(0, fields, errorInfo, status);
        Check();
        while (fields->MoveNext()) selected->Add(QueryInterface<IRWObject>(fields->Current())->ID());
        return selected;
    }

    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<Holder> top = std::make_shared<Holder>("TOP");
    std::shared_ptr<CRWLayout> layout = std::make_shared<CRWLayout>();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

void Sized(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

// 10k steps of one walk over a container of N fields, reading each field through its re-pointed
// handle; past the last field the walk starts over. The time per step must not grow with N.
void BM_FieldsForwardWalk(benchmark::State& state) {
    constexpr int64_t kSteps = 10000;
    Fields fields(state.range(0));
    std::shared_ptr<CRWFieldsIterator> walk;
    fields.top->fields->GetIterator(0, walk, fields.errorInfo, fields.status);
    fields.Check();
    double width = 0.0;
    for (auto _ : state) {
        for (int64_t step = 0; step < kSteps; ++step) {
            if (!walk->MoveNext()) walk->MoveNext();
            width += QueryInterface<IRWField>(walk->Current())->Width();
        }
    }
    benchmark::DoNotOptimize(width);
    state.SetItemsProcessed(state.iterations() * kSteps);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FieldsForwardWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The host's walk over the N fields of a container (IZEPRWFields.GetIterator): each step hands
// out the field's host face, whose member reads the field through the re-pointed handle once the
// face found the field still in the document. The cost per field must not grow with N.
void BM_HostFieldsWalk(benchmark::State& state) {
    Fields fields(state.range(0));
    const auto host = std::make_shared<CRWFieldsFace>(fields.document, fields.top->fields);
    double width = 0.0;
    for (auto _ : state) {
        const auto walk = host->GetIterator(0);
        while (walk->MoveNext()) width += QueryInterface<IZEPRWField>(walk->Current())->Width();
    }
    benchmark::DoNotOptimize(width);
    Sized(state);
}
BENCHMARK(BM_HostFieldsWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A container of N fields, one in a hundred a panel holding the next 99: flattened and walked.
void BM_ContainerWalkWithPanels(benchmark::State& state) {
    const int64_t panels = state.range(0) / 100;
    Fields fields(0, panels, 99);
    for (auto _ : state) {
        CRWFieldContainerIterator walk;
        walk.Initialize(*fields.document, fields.top, fields.errorInfo, fields.status);
        int64_t visited = 0;
        while (walk.MoveNext()) visited += walk.Current() != nullptr;
        benchmark::DoNotOptimize(visited);
    }
    Sized(state);
}
BENCHMARK(BM_ContainerWalkWithPanels)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SelectedFieldTypes(benchmark::State& state) {
    Fields fields(state.range(0));
    const auto selected = fields.SelectAll();
    for (auto _ : state) benchmark::DoNotOptimize(selected->FieldTypes());
    Sized(state);
}
BENCHMARK(BM_SelectedFieldTypes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// One property of every selected field: one undo group, one notification.
void BM_SelectedChangeProperty(benchmark::State& state) {
    Fields fields(state.range(0));
    const auto selected = fields.SelectAll();
    int32_t weight = 1;
    for (auto _ : state) {
        selected->ChangeProperty(77, Variant(++weight));
        state.PauseTiming();
        fields.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    Sized(state);
}
BENCHMARK(BM_SelectedChangeProperty)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Every other ID dropped from a selection of N, then what is left read by position.
void BM_RemoveEveryOtherThenWalkByPosition(benchmark::State& state) {
    const int64_t count = state.range(0);
    std::vector<std::string> ids;
    for (int64_t n = 1; n <= count; ++n) ids.push_back(std::string("R").append(std::to_string(n)));
    for (auto _ : state) {
        state.PauseTiming();
        auto selected = std::make_shared<CRWSelectedFields>();
        for (const auto& id : ids) selected->Add(id);
        state.ResumeTiming();
        for (int64_t n = 0; n < count; n += 2) selected->Remove(Variant(ids[static_cast<size_t>(n)]));
        size_t length = 0;
        for (int32_t position = 1; position <= selected->Count(); ++position) {
            length += selected->Item(Variant(position)).size();
        }
        benchmark::DoNotOptimize(length);
        state.PauseTiming();
        selected.reset();
        state.ResumeTiming();
    }
    Sized(state);
}
BENCHMARK(BM_RemoveEveryOtherThenWalkByPosition)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace rw
