#include <benchmark/benchmark.h>

#include "DocumentPaths.h"
#include "TimedMaking.h"

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "dialogs/modRWPropertiesDlgPanelsTab.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "layout/CRWBody.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/server/CServerBuilder.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWError.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using namespace server;

constexpr int32_t kPanelsItem = 71;

// A loaded document whose detail strip holds one selected panel stack of N panels, shown in the
// panel tab of a dialog of its own.
struct StackDocument {
    explicit StackDocument(int64_t count) {
        face = bench::LoadedDocument(session, banded.definition);
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        auto& fields = *document->Layouts()->ItemByIndex(1)->Body()->Detail()->Subsections()->ItemByIndex(1)->Fields();
        int32_t row = -1;
        Check(fields.AddPanelStack(1, 1, 3, 2, row, info));
        const auto stack = std::dynamic_pointer_cast<CRWFieldPanelStack>(fields.ItemByIndex(row));
        panels = stack->Panels();
        std::string xml = "<ePs aID=\"L\"><eP aCE=\"1\"/>";
        for (int64_t i = 1; i < count; ++i) {
            xml += "<eF aID=\"P" + std::to_string(i) + "\" aIx=\"" + std::to_string(i + 1) + "\" aF=\"5\"><eC aN=\"Panel" +
                   std::to_string(i) + "\"/><eS/></eF>";
        }
        XMLDOMDocument parsed;
        parsed.Load(xml + "</ePs>");
        Check(panels->LoadFromXML(3, parsed.DocumentElement(), info));
        RWStatus status = RWStatus::Failed;
        document->Selection()->LayoutSelection().SelectField(stack, false, info, status);
        Check(status);
        std::shared_ptr<IZEPIterator> walk;
        panels->GetIterator(walk, info);
        while (walk->MoveNext()) order.push_back(QueryInterface<CRWFieldPanel>(walk->Current())->ID());
        document->UndoStack()->Clear();
    }
    void Check(RWStatus status) const {
        if (status != RWStatus::Done) throw RWError(info ? info->Number() : 5, info ? info->Description() : "failed");
    }

    // The list a user makes of the stack by renaming every panel with `suffix` and moving the
    // last panel to the front as the current one; `order` follows.
    std::string Edited(const std::string& suffix) {
        order.insert(order.begin(), order.back());
        order.pop_back();
        std::string list = "<PANELS>";
        for (size_t i = 0; i < order.size(); ++i) {
            list += "<PANEL ID=\"" + order[i] + "\" ISCURRENT=\"" + (i == 0 ? "True" : "False") + "\" NAME=\"Panel" +
                    std::to_string(i) + suffix + "\"/>";
        }
        return list + "</PANELS>";
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Panels");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IZEPRWDocument> face;
    std::shared_ptr<CRWDocument> document;
    std::shared_ptr<CRWPanels> panels;
    std::vector<std::string> order;
    ErrorInfoPtr info;
};

// The panel tab over a stack of N panels: filled, then the user's list applied, which renames
// every panel and moves the last one to the front as the current one.
void BM_PanelListApply(benchmark::State& state) {
    RWRuntime::ResetForThread();
    StackDocument large(state.range(0));
    const auto dialog = std::make_shared<CPropertiesDialog>();
    PropertiesDialogShow show{large.document, dialog};
    bool odd = false;
    for (auto _ : state) {
        state.PauseTiming();
        odd = !odd;
        const std::string edited = large.Edited(odd ? "a" : "b");
        large.document->UndoStack()->Clear();
        bench::MergeFreedChunks();
        state.ResumeTiming();
        large.Check(InitializePanelsTab(show, large.info));
        dialog->Shown(kPanelsItem)->Choose(propertiesitemstate::Value, Variant(edited));
        large.Check(UpdatePanels(show, large.info));
    }
    bench::Sized(state, state.range(0));
}
BENCHMARK(BM_PanelListApply)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
