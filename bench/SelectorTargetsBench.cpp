/*
 * Times the operations on a selector's target list at 1,000, 10,000 and 100,000 targets, and lets
 * the library fit the growth of the time against that count. A fixture builds and loads a
 * document, gives it one selector and registers twice as many panel stacks as a list will hold.
 * Each benchmark makes its own fixture and brings the list to its starting state untimed, then
 * times one operation on it. The calls share the fixture's error info and status, so a result has
 * to be checked before the next call overwrites it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "FieldTable.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "platform/server/CServerBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/PanelStackStandIn.h"
#include "tracking/CRWUndoStack.h"

// A selector of a loaded document with N panel-stack targets, each on a node of its own: setting
// a list that keeps half of them and brings as many new ones, writing and reading the "eSTs",
// writing the targets into the selector's control, and ending the list.
namespace rw {
namespace {

using namespace server;

struct SelectorDocument {
    explicit SelectorDocument(int64_t count) {
        // Twice `count` stacks, so that a window of `count` ids can slide to bring in new ones.
        // The nodes are added before the load because the load reads this definition.
        for (int64_t i = 0; i < 2 * count; ++i) nodeKeys.push_back(banded.content.Section(kSectionPanelStack).Key());
        const std::string controlKey = banded.content.Child(kNodeControl, 0).Key();
        document->Load(session, banded.definition, false, info, status);
        Check();
        // The selector's values are set in its record, as a load sets them.
        const auto table = document->Layouts()->ItemByIndex(1)->Subsections()->ItemByIndex(1)->Fields()->Data();
        int32_t row = -1;
        table->AddNew(RWFieldType::Selector, row, info, 0, status);
        Check();
        // Ties the record to the control node added above, whose key was taken before the load.
        table->SetCOMControlNodeKey(row, controlKey);
        table->SetSelectorActionType(row, 2);
        // A missing object and one of another type both give null here, and so the throw below.
        selector = std::dynamic_pointer_cast<CRWFieldSelector>(document->Storage()->GetObject(table->ID(row)));
        if (!selector) throw RWError(5, "no selector");
        for (int64_t i = 0; i < 2 * count; ++i) {
            ids.push_back("S" + std::to_string(i));
            // The stack and its node share index i, so no two targets share a node.
            Register(std::make_shared<test::StackStandIn>(ids.back(), nodeKeys[static_cast<size_t>(i)]));
        }
    }
    // Adds to the storage the selector was fetched from, under the document's ID.
    void Register(const std::shared_ptr<IRWObject>& object) {
        document->Storage()->Add1(object, document->ID(), info, status);
        Check();
    }
    void Check() const {
        // Status starts as Failed, so a call that never sets it counts as a failure too. The info
        // may be null, hence the fallback to 5 and "failed".
        if (status != RWStatus::Done) throw RWError(info ? info->Number() : 5, info ? info->Description() : "failed");
    }
    CRWSelectorTargets& Targets() { return *selector->SelectorTargets(); }
    // The targets ids[from, from + count).
    void Set(int64_t from, int64_t count) {
        // The range is not checked: from + count must stay within the 2 * count ids made at
        // construction. A count of 0 passes an empty list.
        Targets().SetTargets({ids.begin() + from, ids.begin() + from + count}, info, status);
        Check();
        // Empties the undo log so that steps don't pile up from run to run. Whoever needs the step
        // afterwards must call SetTargets directly.
        document->UndoStack()->Clear();
    }
    std::string Xml() {
        CRWStringConcatenator buffer;
        Targets().SaveToXML(buffer, info, status);
        Check();
        return buffer.GetString();
    }

    // Members are initialised in this order: the builder must precede what it makes, and the face
    // the document taken from it.
    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Selector");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    std::shared_ptr<CRWFieldSelector> selector;
    std::vector<std::string> nodeKeys;
    std::vector<std::string> ids;
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
};

void BM_SelectorSetTargets(benchmark::State& state) {
    RWRuntime::ResetForThread();
    const int64_t n = state.range(0);
    SelectorDocument selector(n);
    for (auto _ : state) {
        state.PauseTiming();
        selector.Set(0, n);
        state.ResumeTiming();
        // With n = 1000 the list goes from S0..S999 to S500..S1499: S0..S499 leave, S1000..S1499
        // join and S500..S999 stay. The undo log's clearing inside Set is timed as well.
        selector.Set(n / 2, n);  // half leave, half join
    }
    state.SetComplexityN(n);
}

void BM_SelectorTargetsSaveToXML(benchmark::State& state) {
    RWRuntime::ResetForThread();
    SelectorDocument selector(state.range(0));
    selector.Set(0, state.range(0));
    // Each pass fills a new buffer, so its growth and the resulting string are part of the time.
    for (auto _ : state) benchmark::DoNotOptimize(selector.Xml());
    state.SetComplexityN(state.range(0));
}

void BM_SelectorTargetsLoadFromXML(benchmark::State& state) {
    RWRuntime::ResetForThread();
    SelectorDocument selector(state.range(0));
    selector.Set(0, state.range(0));
    XMLDOMDocument parsed;
    // The wrapper supplies the root element that LoadFromXML is handed. Parsing happens once here,
    // so the loop times only the reading of the parsed tree.
    parsed.LoadXML("<eF>" + selector.Xml() + "</eF>");
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, every load after the first would meet a list that already holds the
        // targets.
        selector.Set(0, 0);
        state.ResumeTiming();
        selector.Targets().LoadFromXML(parsed.DocumentElement(), selector.info, selector.status);
        selector.Check();
    }
    state.SetComplexityN(state.range(0));
}

void BM_SelectorTargetsSave(benchmark::State& state) {
    RWRuntime::ResetForThread();
    SelectorDocument selector(state.range(0));
    selector.Set(0, state.range(0));
    // One untimed save warms the heap: at 100k a single run is timed.
    bench::KeepFreedMemory();
    selector.Targets().Save(selector.info, selector.status);
    for (auto _ : state) {
        selector.Targets().Save(selector.info, selector.status);
        selector.Check();
    }
    state.SetComplexityN(state.range(0));
}

void BM_SelectorTargetsTerminate(benchmark::State& state) {
    RWRuntime::ResetForThread();
    SelectorDocument selector(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        selector.Set(0, state.range(0));
        bench::MergeFreedChunks();
        state.ResumeTiming();
        selector.Targets().Terminate(TerminateMode::Field);
        state.PauseTiming();
        // Sets the ended list up again, untimed, so that the next pass can fill it.
        selector.Targets().Construct(*selector.document, *selector.selector, selector.info, selector.status);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Every target leaves one by one, as the host's Remove does it, each logged and notified.
void BM_SelectorTargetsRemoveOneByOne(benchmark::State& state) {
    RWRuntime::ResetForThread();
    const int64_t n = state.range(0);
    SelectorDocument selector(n);
    for (auto _ : state) {
        state.PauseTiming();
        selector.Set(0, n);
        bench::MergeFreedChunks();
        state.ResumeTiming();
        // Removes in the order the ids were set, first to last; a list that shifted its remainder
        // each time would show up as quadratic in the fit. The logged steps stay until the next
        // pass's Set clears them.
        for (int64_t i = 0; i < n; ++i) {
            selector.Targets().Remove(selector.ids[static_cast<std::size_t>(i)], true, selector.info, selector.status);
            selector.Check();
        }
    }
    state.SetComplexityN(n);
}

// One undo step that takes back a SetTargets of N targets: N removals replayed.
void BM_SelectorUndoSetTargets(benchmark::State& state) {
    RWRuntime::ResetForThread();
    const int64_t n = state.range(0);
    SelectorDocument selector(n);
    auto& undo = *selector.document->UndoStack();
    for (auto _ : state) {
        state.PauseTiming();
        // Empties the list and the log, leaving the recorded group as the step to undo.
        selector.Set(0, 0);
        int32_t group = 0;
        undo.StartRecording(group, "Targets");
        // Called directly because Set would clear the log and leave nothing to undo. The recording
        // around it makes one step of all n additions, which Undo(1) then takes back together.
        selector.Targets().SetTargets({selector.ids.begin(), selector.ids.begin() + n}, selector.info, selector.status);
        undo.StopRecording(group, "");
        selector.Check();
        bench::MergeFreedChunks();
        state.ResumeTiming();
        undo.Undo(1);
        // Guards against timing an undo that did nothing.
        if (selector.Targets().Count() != 0) state.SkipWithError("the targets stayed");
    }
    state.SetComplexityN(n);
}

// Complexity() fits the three sizes using the N each benchmark reports through SetComplexityN.
BENCHMARK(BM_SelectorSetTargets)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectorTargetsSaveToXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectorTargetsLoadFromXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectorTargetsSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectorTargetsTerminate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectorTargetsRemoveOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SelectorUndoSetTargets)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
