#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "StripFields.h"
#include "StripsOfTen.h"
#include "TimedMaking.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/modRWClipboard.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/IRWField.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/desktop/CClipboard.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

// The clipboard commands over a detail strip of N text fields (copy, paste and paste formatting
// also over N fields ten to a strip): copy, paste into another strip, duplicate, delete in random
// selection order, moving across, each with its undo, a duplicate inside a host's batch, and the
// paste query of a toolbar refresh with an N-field payload on the clipboard. Each is one pass over
// what it copies, pastes or removes.
namespace rw {
namespace {

constexpr int32_t kCopy = 34, kDelete = 40, kDuplicate = 47, kPaste = 140;
constexpr int64_t kRefreshes = 1000;

// The N text fields of a document, all in its detail strip, or ten in each strip of its detail
// section (`spread`), as the figures were measured.
struct Clipboarded {
    explicit Clipboarded(int64_t count, bool spread = false) {
        if (spread) {
            strips = std::make_unique<bench::StripsOfTen>(count);
            ids = strips->IDs();
        } else {
            strip = std::make_unique<bench::StripFields>();
            for (const int32_t row : strip->AddTexts(count)) ids.push_back(strip->Data().ID(row));
        }
        layout = Document().Layouts()->ItemByIndex(1);
        selection = layout->Selection();
        other = layout->ReportHeader()->Subsections()->ItemByIndex(1);
        if (!selection || !other) throw RWError(5, "the layout has no selection or no second strip");
    }
    CRWDocument& Document() { return strips ? strips->Document() : strip->Document(); }
    void Check() const {
        if (status != RWStatus::Done) throw RWError(5, "a clipboard command failed");
    }
    void Select(const std::vector<std::string>& order) {
        std::shared_ptr<CRWFieldsCollection> list;
        Document().GetFieldsCollection(list, errorInfo, status);
        for (const auto& id : order) list->Add(id, errorInfo, status);
        selection->SelectFields(list, errorInfo, status);
        Check();
    }
    void Run(int32_t command) {
        selection->ExecuteEditCmd(command, Variant(), errorInfo, status);
        Check();
    }
    void Undo(int32_t steps) { Document().UndoStack()->Undo(steps); }

    std::shared_ptr<CClipboard::Store> store = std::make_shared<CClipboard::Store>();
    ScopedComponent clipboard{clsid::Clipboard, [this] { return std::make_shared<CClipboard>(store); }};
    std::unique_ptr<bench::StripFields> strip;
    std::unique_ptr<bench::StripsOfTen> strips;
    std::vector<std::string> ids;
    std::shared_ptr<CRWLayout> layout;
    std::shared_ptr<CRWLayoutSelection> selection;
    std::shared_ptr<CRWSubsection> other;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

void CopyFields(benchmark::State& state, bool spread) {
    Clipboarded fields(state.range(0), spread);
    fields.Select(fields.ids);
    for (auto _ : state) fields.Run(kCopy);
    bench::Sized(state, state.range(0));
}

void BM_CopyFields(benchmark::State& state) { CopyFields(state, false); }
void BM_CopyFieldsTenPerStrip(benchmark::State& state) { CopyFields(state, true); }

// Pasted with the report header strip selected, then taken back outside the timed region: the
// paste and its edge check. Fields of the one detail strip land in the report header (the
// single-container route); fields of many strips each land in their own strip, one grid step off
// (the duplicate route).
void PasteFields(benchmark::State& state, bool spread) {
    Clipboarded fields(state.range(0), spread);
    fields.Select(fields.ids);
    fields.Run(kCopy);
    for (auto _ : state) {
        state.PauseTiming();
        fields.selection->SelectSubsection(fields.other, fields.errorInfo, fields.status);
        state.ResumeTiming();
        fields.Run(kPaste);
        state.PauseTiming();
        fields.Undo(fields.Document().UndoStack()->UndoCount());
        state.ResumeTiming();
    }
    bench::Sized(state, state.range(0));
}

void BM_PasteFields(benchmark::State& state) { PasteFields(state, false); }
void BM_PasteFieldsTenPerStrip(benchmark::State& state) { PasteFields(state, true); }

// Duplicated, alone or inside one batch the host opened and accepts; undone outside the timed
// region. Inside the batch each copy reads back from the definition what it sent.
void DuplicateFields(benchmark::State& state, bool inHostBatch) {
    Clipboarded fields(state.range(0));
    auto& manipulator = *fields.Document().DocumentManipulator(false);
    for (auto _ : state) {
        state.PauseTiming();
        fields.Select(fields.ids);
        std::string batch;
        if (inHostBatch) manipulator.EnableManipulator(batch, fields.errorInfo, fields.status);
        fields.Check();
        state.ResumeTiming();
        fields.Run(kDuplicate);
        if (inHostBatch) manipulator.AcceptPendingManipulations(batch, fields.errorInfo, fields.status);
        fields.Check();
        state.PauseTiming();
        fields.Undo(fields.Document().UndoStack()->UndoCount());
        state.ResumeTiming();
    }
    bench::Sized(state, state.range(0));
}

void BM_DuplicateFields(benchmark::State& state) { DuplicateFields(state, false); }
void BM_DuplicateFieldsInAHostBatch(benchmark::State& state) { DuplicateFields(state, true); }

// Deleted in a random selection order, undone and redone; undone again outside the timed region.
void BM_DeleteUndoRedo(benchmark::State& state) {
    Clipboarded fields(state.range(0));
    std::vector<std::string> order = fields.ids;
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    for (auto _ : state) {
        state.PauseTiming();
        fields.Select(order);
        state.ResumeTiming();
        fields.Run(kDelete);
        fields.Undo(1);
        fields.Document().UndoStack()->Redo(1);
        state.PauseTiming();
        fields.Undo(1);
        state.ResumeTiming();
    }
    bench::Sized(state, state.range(0));
}

// N fields deleted as one command outside the timed region; the one undo that makes each again
// under its ID at its place is timed.
void BM_UndoDelete(benchmark::State& state) {
    Clipboarded fields(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fields.Select(fields.ids);
        fields.Run(kDelete);
        state.ResumeTiming();
        fields.Undo(1);
    }
    if (fields.strip->Fields().Count() != state.range(0)) state.SkipWithError("the undo did not bring every field back");
    bench::Sized(state, state.range(0));
}

// Every field moved into the report header strip, undone outside the timed region.
void BM_MoveAcross(benchmark::State& state) {
    Clipboarded fields(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fields.Select(fields.ids);
        state.ResumeTiming();
        fields.selection->CutAndPaste(fields.other->ID(), 0.125, 0.125, fields.errorInfo, fields.status);
        fields.Check();
        state.PauseTiming();
        fields.Undo(1);
        state.ResumeTiming();
    }
    bench::Sized(state, state.range(0));
}

// A toolbar asking for paste a thousand times with the N-field payload on the clipboard: only the
// payload's first bytes are read.
void BM_PasteQueryRefresh(benchmark::State& state) {
    Clipboarded fields(state.range(0));
    fields.Select(fields.ids);
    fields.Run(kCopy);
    for (auto _ : state) {
        bool enabled = false;
        for (int64_t refresh = 0; refresh < kRefreshes; ++refresh) {
            fields.selection->QueryEditCmd(kPaste, enabled, fields.errorInfo, fields.status);
        }
        benchmark::DoNotOptimize(enabled);
    }
    bench::Sized(state, kRefreshes);
}

// Apply defaults and paste formatting over all N fields: the text defaults and the copied field
// carry another back colour, so every field changes; the changes are undone outside the timed
// region.
constexpr int32_t kApplyDefaults = 10, kPasteFormatting = 141, kSetDefaults = 174, kBackColor = 2;

void GiveFirstFieldAnotherColour(Clipboarded& fields) {
    const auto first = QueryInterface<IRWField>(fields.Document().Storage()->GetObject(fields.ids.front()));
    if (!first || first->ChangeProperty(kBackColor, Variant(int32_t{0x0000FF}), fields.errorInfo) != RWStatus::Done)
        throw RWError(5, "the first field took no colour");
    fields.Select({fields.ids.front()});
}

void UndoAll(Clipboarded& fields) { fields.Undo(fields.Document().UndoStack()->UndoCount()); }

void BM_ApplyDefaults(benchmark::State& state) {
    Clipboarded fields(state.range(0));
    GiveFirstFieldAnotherColour(fields);
    fields.Run(kSetDefaults);
    UndoAll(fields);
    for (auto _ : state) {
        state.PauseTiming();
        fields.Select(fields.ids);
        state.ResumeTiming();
        fields.Run(kApplyDefaults);
        state.PauseTiming();
        UndoAll(fields);
        state.ResumeTiming();
    }
    bench::Sized(state, state.range(0));
}

void PasteFormatting(benchmark::State& state, bool spread) {
    Clipboarded fields(state.range(0), spread);
    GiveFirstFieldAnotherColour(fields);
    fields.Run(kCopy);
    UndoAll(fields);
    for (auto _ : state) {
        state.PauseTiming();
        fields.Select(fields.ids);
        state.ResumeTiming();
        fields.Run(kPasteFormatting);
        state.PauseTiming();
        UndoAll(fields);
        state.ResumeTiming();
    }
    bench::Sized(state, state.range(0));
}

void BM_PasteFormatting(benchmark::State& state) { PasteFormatting(state, false); }
void BM_PasteFormattingTenPerStrip(benchmark::State& state) { PasteFormatting(state, true); }

// A toolbar asking for paste formatting a thousand times with the N-field payload on the
// clipboard: the payload is read at the first query after the copy only.
void BM_PasteFormattingQueryRefresh(benchmark::State& state) {
    Clipboarded fields(state.range(0));
    fields.Select(fields.ids);
    fields.Run(kCopy);
    fields.Select({fields.ids.front()});
    bool enabled = false;
    fields.selection->QueryEditCmd(kPasteFormatting, enabled, fields.errorInfo, fields.status);
    for (auto _ : state) {
        for (int64_t refresh = 0; refresh < kRefreshes; ++refresh) {
            fields.selection->QueryEditCmd(kPasteFormatting, enabled, fields.errorInfo, fields.status);
        }
        benchmark::DoNotOptimize(enabled);
    }
    fields.Check();
    bench::Sized(state, kRefreshes);
}

// The first query after each copy of the N fields: the one read of the payload.
void BM_PasteFormattingQueryAfterCopy(benchmark::State& state) {
    Clipboarded fields(state.range(0));
    fields.Select(fields.ids);
    fields.Run(kCopy);
    const IClipboard::Text payload = RWGetClipboard(false);
    fields.Select({fields.ids.front()});
    CClipboard other(fields.store);
    for (auto _ : state) {
        state.PauseTiming();
        other.Open();
        other.Empty();
        other.SetText(RWRuntime::Current()->PrivateClipboardFormat(), payload);
        other.Close();
        state.ResumeTiming();
        bool enabled = true;
        fields.selection->QueryEditCmd(kPasteFormatting, enabled, fields.errorInfo, fields.status);
        benchmark::DoNotOptimize(enabled);
    }
    fields.Check();
    bench::Sized(state, state.range(0));
}

BENCHMARK(BM_CopyFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CopyFieldsTenPerStrip)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteFieldsTenPerStrip)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DuplicateFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DuplicateFieldsInAHostBatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DeleteUndoRedo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UndoDelete)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MoveAcross)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteQueryRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ApplyDefaults)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteFormatting)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteFormattingTenPerStrip)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteFormattingQueryRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteFormattingQueryAfterCopy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
