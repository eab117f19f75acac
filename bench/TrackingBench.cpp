#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "FieldTable.h"
#include "StripFields.h"
#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "fields/CRWField.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWFieldsCollection.h"
#include "properties/RWPropertyID.h"
#include "properties/modRWProperties.h"
#include "reportwriting/IObserverRegistry.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"
#include "tracking/RWPropertyChange.h"
#include "tracking/UndoGroup.h"

// What change tracking costs a property setter: logging one undo command and sending one
// notification, alone and inside a compound edit over the fields of a strip, what a setter pays
// while notifications are locked, and undoing and redoing that compound edit.
namespace rw {
namespace {

constexpr int32_t kWidth = static_cast<int32_t>(RWPropertyID::Width);

class CountingObserver : public IObserver {
public:
    void Notify(const std::shared_ptr<IZEPObservable>&, const std::shared_ptr<IEvent>&) override {
        ++heard;
    }
    int64_t heard = 0;
};

// A document with one observer, and the IDs of N owners whose width changes are logged and
// announced; nothing here replays them, so no field need bear the IDs.
class Fields {
public:
    explicit Fields(int64_t count) : document_(CRWDocument::Create()), widths_(size_t(count), 1) {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        document_->Construct(nullptr, errorInfo, status);
        modRWProperties::Initialize();
        document_->Observers()->Register(observer_, 1);
        // Appended rather than "R" + text: GCC 12 warns falsely (restrict) on that form in Release.
        for (int64_t i = 0; i < count; ++i) ids_.push_back(std::string("R").append(std::to_string(i + 100)));
    }

    void SetWidth(size_t field, int32_t width) {
        SetTrackedProperty(*document_, RWPropertyOwner::Field, ids_[field], kWidth,
                           widths_[field], width);
    }

    CRWDocument& Document() { return *document_; }

private:
    std::shared_ptr<CRWDocument> document_;
    std::shared_ptr<CountingObserver> observer_ = std::make_shared<CountingObserver>();
    std::vector<int32_t> widths_;
    std::vector<std::string> ids_;
};

void BM_PropertyChangeLoggedAndNotified(benchmark::State& state) {
    Fields fields(1);
    int32_t width = 1;
    int64_t sinceClear = 0;
    for (auto _ : state) {
        fields.SetWidth(0, ++width);
        if (++sinceClear == 4096) {  // keeps the history, and the memory, bounded
            state.PauseTiming();
            fields.Document().UndoStack()->Clear();
            sinceClear = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PropertyChangeLoggedAndNotified);

void BM_PropertyChangeWhileLocked(benchmark::State& state) {
    Fields fields(1);
    fields.Document().UndoStack()->SetRecording(false);
    NotificationLock lock(fields.Document().Observers());
    int32_t width = 1;
    for (auto _ : state) fields.SetWidth(0, ++width);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PropertyChangeWhileLocked);

// The N text fields of a loaded document's detail strip, all of one width, widened by the shared
// field implementation's let: the setter through which a host's change of a field's width is
// logged (one record) and announced (one notification).
class StripWidths {
public:
    static constexpr double kNarrow = 1;  // the width a text field is added with
    static constexpr double kWide = 2;

    explicit StripWidths(int64_t count) : rows_(strip_.AddTexts(count)) {
        modRWProperties::Initialize();
        strip_.Document().Observers()->Register(observer_, 1);
        field_.Initialize(strip_.Document(), strip_.Fields().Data(), rows_.front(), strip_.Errors(),
                          strip_.Status());
        strip_.Check();
    }

    // Every field made wider, as one undo step with one notification.
    void WidenAll() {
        CRWDocument& document = strip_.Document();
        UndoGroup group(document.UndoStack(), "Widen");
        NotificationLock lock(document.Observers());
        std::shared_ptr<CRWFieldsCollection> changed;
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        document.GetFieldsCollection(changed, errorInfo, status);
        const auto data = strip_.Fields().Data();
        for (const int32_t row : rows_) {
            field_.Reset(data, row);
            field_.SetWidth(kWide);
            changed->Add(field_.ID(), errorInfo, status);
        }
        lock.Unlock();
        document.Observers()->OnChangeFieldsProp(changed, kWidth, errorInfo, status);
    }

    // Whether every field has `width`.
    bool AllAre(double width) {
        const CRWFieldsData& data = strip_.Data();
        for (const int32_t row : rows_)
            if (data.Width(row) != width) return false;
        return true;
    }

    CRWUndoStack& Undo() { return *strip_.Document().UndoStack(); }

private:
    bench::StripFields strip_;
    std::vector<int32_t> rows_;
    std::shared_ptr<CountingObserver> observer_ = std::make_shared<CountingObserver>();
    CRWField field_;
};

// The time per field must not grow with the number of fields. Each run's step is undone and
// dropped outside the timed region, so every run widens the same narrow fields; the memory the
// dropped step freed stays with the process for the next run.
void BM_CompoundEditOverFields(benchmark::State& state) {
    bench::KeepFreedMemory();
    RWRuntime::ResetForThread();
    StripWidths fields(state.range(0));
    CRWUndoStack& undo = fields.Undo();
    for (auto _ : state) {
        fields.WidenAll();
        state.PauseTiming();
        if (!fields.AllAre(StripWidths::kWide)) state.SkipWithError("the fields were not widened");
        undo.Undo(1);
        if (!fields.AllAre(StripWidths::kNarrow)) state.SkipWithError("the undo did not narrow the fields");
        undo.Clear();
        bench::MergeFreedChunks();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompoundEditOverFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Undoing and redoing one step that widened each of N fields: both replay N records through the
// fields' own lets, so the time per field must not grow with the number of fields. Each run ends
// where it began, the fields wide and the step on the undo side.
void BM_UndoRedoStepOverFields(benchmark::State& state) {
    bench::KeepFreedMemory();
    RWRuntime::ResetForThread();
    StripWidths fields(state.range(0));
    fields.WidenAll();
    CRWUndoStack& undo = fields.Undo();
    // Once outside the timed region: a replay that failed would leave the widths as they were.
    undo.Undo(1);
    if (!fields.AllAre(StripWidths::kNarrow)) state.SkipWithError("the undo did not narrow the fields");
    undo.Redo(1);
    if (!fields.AllAre(StripWidths::kWide)) state.SkipWithError("the redo did not widen the fields");
    for (auto _ : state) {
        undo.Undo(1);
        undo.Redo(1);
    }
    if (undo.UndoCount() != 1 || undo.RedoCount() != 0) state.SkipWithError("the step did not come back");
    if (!fields.AllAre(StripWidths::kWide)) state.SkipWithError("the fields lost their width");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoRedoStepOverFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
