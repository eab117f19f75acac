/*
 * Times two pieces of hyperlink work against inputs built before the timed loop starts. EditorRun
 * writes its N links once into a properties record, and each iteration opens a new editor on a
 * copy of that record with the confirming click already scripted. AttributeDatasets loads a
 * document over two datasets, from which one RWAvailableAttributes collects again in each
 * iteration. Both benchmarks end in Items, which reports the throughput and the N that the
 * complexity fit needs.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "DocumentPaths.h"

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "hyperlinks/RWAvailableAttributes.h"
#include "hyperlinks/RWHyperlinkList.h"
#include "hyperlinks/frmRWHyperlinkEditor.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormServices.h"
#include "platform/server/CAttribute.h"
#include "platform/server/CDatasetCollection.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CReport.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/RWError.h"

// The hyperlink editor opened on a field of N links and confirmed at once, and the available
// attributes taking N units.
namespace rw {
namespace {

struct EditorRun {
    explicit EditorRun(int64_t size) {
        RWRuntime::ResetForThread();
        face = bench::LoadedDocument(builder.NewSession(), banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        RWHyperlinkList links;
        for (int64_t i = 0; i < size; ++i) {
            auto link = std::make_shared<CRWHyperlink>();
            link->DisplayText = "Link " + std::to_string(i);
            link->URL = "http://example.test/" + std::to_string(i);
            // Only link 0 is the default; its address is the one the record's Hyperlink gets
            // below.
            link->IsDefault = i == 0;
            links.push_back(std::move(link));
        }
        std::shared_ptr<CRWStringConcatenator> buffer;
        ErrorInfoPtr info;
        if (WriteHyperlinkList(links, buffer, info) != RWStatus::Done) throw RWError(info->Number(), info->Description());
        record.Hyperlinks = buffer->TakeString();
        record.Hyperlink = "http://example.test/0";
    }
    // Returns the status LoadForm leaves. The presenter and its click must be in place before
    // LoadForm is called, and the scope keeps the presenter installed until the function returns.
    RWStatus OpenAndConfirm() {
        auto script = std::make_shared<CScriptedFormPresenter>();
        ScopedFormPresenter scope(script);
        script->Click({"cmdAction", 0});
        auto editor = std::make_shared<frmRWHyperlinkEditor>();
        // The editor gets a copy, so the record stays as built and each iteration opens on the
        // same N links.
        RWHyperlinkProperties edited = record;
        ErrorInfoPtr info;
        // Starting from Failed, a LoadForm that leaves the status untouched is not taken for Done.
        RWStatus status = RWStatus::Failed;
        editor->LoadForm(*document, edited, info, status);
        return status;
    }

    // Declared first because the initializer of banded calls it, and members are made in
    // declaration order.
    server::CServerBuilder builder;
    server::BandedDefinition banded = builder.AddBandedDefinition("Links");
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
    RWHyperlinkProperties record;
};

// An item is one step of N, so 20 iterations at N = 1000 report 20000 items. For the attributes
// that counts each unit once, though it sits in both datasets.
void Items(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_HyperlinkEditorOpenAndConfirm(benchmark::State& state) {
    EditorRun run(state.range(0));
    for (auto _ : state) {
        if (run.OpenAndConfirm() != RWStatus::Done) state.SkipWithError("the editor did not confirm");
    }
    Items(state);
}
BENCHMARK(BM_HyperlinkEditorOpenAndConfirm)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Two datasets of N attribute units each, the second aliasing every tenth differently: each unit
// is met twice and every tenth asks its own name.
struct AttributeDatasets {
    explicit AttributeDatasets(int64_t size) {
        RWRuntime::ResetForThread();
        for (int64_t i = 0; i < size; ++i) {
            auto attribute = builder.AddAttribute("Attribute " + std::to_string(i));
            attribute->SetSubtype(3072);
            sales->AddWorkingSetObject(attribute, "Alias");
            // With N = 1000, units 0, 10, up to 990 are named "Other" here, 100 in all; the
            // remaining 900 carry "Alias" in both datasets.
            stock->AddWorkingSetObject(attribute, i % 10 == 0 ? "Other" : "Alias");
        }
        // Both datasets join the definition before the document is loaded from it below.
        banded.definition->OwnDatasets()->Add(sales, true);
        banded.definition->OwnDatasets()->Add(stock, false);
        face = bench::LoadedDocument(builder.NewSession(), banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
    }

    server::CServerBuilder builder;
    std::shared_ptr<server::CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<server::CReport> stock = builder.AddReport("Stock");
    server::BandedDefinition banded = builder.AddBandedDefinition("Attributes");
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
};

void BM_AvailableAttributesCollect(benchmark::State& state) {
    AttributeDatasets datasets(state.range(0));
    // Made once outside the loop, so iterations after the first collect into an object that has
    // been used before.
    RWAvailableAttributes available;
    for (auto _ : state) {
        ErrorInfoPtr info;
        if (available.Collect(*datasets.document, info) != RWStatus::Done) state.SkipWithError("collecting failed");
        benchmark::DoNotOptimize(available.Items().data());
    }
    Items(state);
}
BENCHMARK(BM_AvailableAttributesCollect)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rw
