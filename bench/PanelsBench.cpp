/*
 * Times four operations on a panel list at sizes 1000, 10000 and 100000 and lets Google Benchmark
 * fit a growth curve to each. A shared fixture loads one document, adds a panel stack to it and
 * turns generated XML into a registered list; that step is the timed work of one benchmark and
 * setup for the others. Its calls report through one shared status and error pair, which the next
 * call overwrites. Loops that change the list restore or replace it with the clock paused, so each
 * iteration meets the same N.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "fields/CRWFields.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWPanels.h"
#include "platform/server/CServerBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/PanelStackStandIn.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

// The panel list of a stack with a server node in a loaded document, at N panels: inserting a
// fixed number of panels (each names itself in one pass over the N), re-making the N from their
// XML, writing them, and removing a panel that holds N fields one by one.
namespace rw {
namespace {

using namespace server;

// Against the smallest N of 1000, ten inserts lengthen the list by 1 percent within an iteration,
// so the measured size stays close to N.
constexpr int32_t kInserts = 10;

struct PanelsDocument {
    PanelsDocument() {
        const std::string sectionKey = banded.content.Section(kSectionDetail).Node()->NodeKey();
        document->Load(session, banded.definition, false, info, status);
        Check();
        std::string key;
        // The document has to be loaded first, because the section key names a node of its
        // definition. The call fills key with the new node's key, which then ties the stack to
        // that node.
        document->DocumentManipulator(false)->ManipAddPanelStackNode(sectionKey, key, info, status);
        Check();
        stack = std::make_shared<test::StackStandIn>("STACK", key);
        document->Storage()->Add1(stack, document->ID(), info, status);
        Check();
    }
    // Throws unless status is Done, taking number and text from info, or 5 and "failed" when info
    // is null. As status starts at Failed, a first call that leaves it untouched counts as a
    // failure.
    void Check() const {
        if (status != RWStatus::Done) throw RWError(info ? info->Number() : 5, info ? info->Description() : "failed");
    }
    // A new, registered, empty list of the stack.
    std::shared_ptr<CRWPanels> NewList() {
        auto list = std::make_shared<CRWPanels>();
        list->Construct(*document, "", info, status);
        document->Storage()->Add1(list, stack->ID(), info, status);
        Check();
        stack->panels = list;
        return list;
    }
    // "ePs" of `count` panels, each panel's "eFs" holding `fields` texts.
    static std::string ListXML(int64_t count, int64_t fields) {
        // Built once and repeated in every panel, so field IDs restart at T0 in each. ListXML(1,
        // 2) gives panel P0 named Panel1, holding T0 named Text1 and T1 named Text2: IDs count
        // from 0, indexes and names from 1.
        std::string panelFields;
        for (int64_t f = 0; f < fields; ++f) {
            panelFields += "<eF aID=\"T" + std::to_string(f) + "\" aIx=\"" + std::to_string(f + 1) +
                           "\" aF=\"9\"><eC aN=\"Text" + std::to_string(f + 1) + "\"/><eS aTx=\"t\"/></eF>";
        }
        std::string xml = "<ePs aID=\"L\"><eP aCE=\"1\"/>";
        for (int64_t i = 0; i < count; ++i) {
            xml += "<eF aID=\"P" + std::to_string(i) + "\" aIx=\"" + std::to_string(i + 1) +
                   "\" aF=\"5\"><eC aN=\"Panel" + std::to_string(i + 1) + "\"/><eS/><eFs aID=\"F" +
                   std::to_string(i) + "\">" + panelFields + "</eFs></eF>";
        }
        return xml + "</ePs>";
    }
    // Includes the DOM parse and the registration, so BM_PanelsLoadFromXML measures those along
    // with the load.
    std::shared_ptr<CRWPanels> Loaded(const std::string& xml) {
        XMLDOMDocument parsed;
        parsed.LoadXML(xml);
        auto list = NewList();
        status = list->LoadFromXML(3, parsed.DocumentElement(), info);
        Check();
        return list;
    }
    // Texts from ListXML reuse the IDs L and P0 upward, so a list is terminated before the next is
    // loaded into the same document.
    void End(const std::shared_ptr<CRWPanels>& list) {
        list->Terminate(TerminateMode::Field);
        document->UndoStack()->Clear();
    }

    // Initialised in declaration order, before the constructor body: banded and session need
    // builder, and document needs face.
    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Panels");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    std::shared_ptr<test::StackStandIn> stack;
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
};

void BM_PanelsInsert(benchmark::State& state) {
    RWRuntime::ResetForThread();
    PanelsDocument panels;
    const auto list = panels.Loaded(PanelsDocument::ListXML(state.range(0), 0));
    for (auto _ : state) {
        for (int32_t i = 0; i < kInserts; ++i) {
            std::shared_ptr<CRWFieldPanel> made;
            panels.status = list->Insert(0, made, panels.info);
            panels.Check();
        }
        state.PauseTiming();
        // Count is read again for each removal: with 1000 loaded panels, positions 1010 down to
        // 1001 go.
        for (int32_t i = 0; i < kInserts; ++i) list->Remove(list->Count(), panels.info);
        panels.document->UndoStack()->Clear();
        state.ResumeTiming();
    }
    // Throughput counts inserted panels, while the complexity fit uses the length of the list.
    state.SetItemsProcessed(state.iterations() * kInserts);
    state.SetComplexityN(state.range(0));
}

void BM_PanelsLoadFromXML(benchmark::State& state) {
    RWRuntime::ResetForThread();
    PanelsDocument panels;
    const std::string xml = PanelsDocument::ListXML(state.range(0), 0);
    for (auto _ : state) {
        const auto list = panels.Loaded(xml);
        state.PauseTiming();
        panels.End(list);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_PanelsSaveToXML(benchmark::State& state) {
    RWRuntime::ResetForThread();
    PanelsDocument panels;
    const auto list = panels.Loaded(PanelsDocument::ListXML(state.range(0), 0));
    for (auto _ : state) {
        CRWStringConcatenator buffer;
        panels.status = list->SaveToXML(buffer, panels.info);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetComplexityN(state.range(0));
}

// One panel of N fields, written, then removed with its fields one by one.
void BM_PanelWithFieldsRemove(benchmark::State& state) {
    RWRuntime::ResetForThread();
    PanelsDocument panels;
    const std::string xml = PanelsDocument::ListXML(1, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const auto list = panels.Loaded(xml);
        state.ResumeTiming();
        CRWStringConcatenator buffer;
        panels.status = list->SaveToXML(buffer, panels.info);
        panels.Check();
        // Position 1 is the only panel, so the list is empty afterwards and each iteration needs a
        // new load.
        panels.status = list->Remove(1, panels.info);
        panels.Check();
        state.PauseTiming();
        panels.End(list);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_PanelsInsert)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PanelsLoadFromXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PanelsSaveToXML)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PanelWithFieldsRemove)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
