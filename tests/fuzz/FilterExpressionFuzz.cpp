// What the filter editor writes into an expression: any text is taken as one line or refused with
// the expression unchanged; what is taken comes back the same from its own text and from the
// server's store, whatever quotes, brackets or markup it holds.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/server/CDefinitionNode.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CExpressionTree.h"
#include "platform/server/CFilterExpression.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "platform/server/CTemplate.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace {

using namespace rw;
using namespace rw::server;

// A template of a definition whose view filter each input replaces.
struct Stage {
    // Members are built in the order they are declared, and the two below call the builder in
    // their initializers, so it has to stay first.
    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Fuzz");
    std::shared_ptr<CTemplate> shown = std::make_shared<CTemplate>(builder.Server(), builder.Server()->NewObjectID());
    std::string key;

    // Puts the template into the detail section's first template node, adds it to the server's
    // objects, and keeps the node's key so the same node can be found in a reloaded server.
    Stage() {
        auto node = banded.detail.Child(kNodeTemplate, 0);
        node.Node()->SetContent(shown);
        builder.Server()->Objects()->Add(shown);
        key = node.Key();
    }
};

// Finds the template in the given server by definition ID and node key alone, so the text comes
// from that server's own objects and not from the stage's.
std::string FilterTextOn(CServer& server, const std::string& definitionId, const std::string& key) {
    const auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(server.Objects()->Find(definitionId));
    const auto node = QueryInterface<ITemplateNode>(definition->FindNode(kTreeContent, key));
    const auto filter = std::dynamic_pointer_cast<CTemplate>(node->Template())->ViewFilter();
    std::string text;
    filter->Expression()->GetText(true, 0, text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    // Built on the first input and kept for the run; each accepted input overwrites the filter the
    // previous one left.
    static Stage stage;
    const std::string typed = rw::fuzz::TextOf(data, size);

    auto filter = std::make_shared<CFilterExpression>(stage.builder.Server(), "F1");
    auto& tree = *filter->Expression();
    tree.SetText("before");
    // Only RWError counts as a refusal; an exception of another type leaves the target and ends
    // the run as a failure.
    try {
        tree.SetText(typed);
    } catch (const RWError&) {
        Require(filter->Tree().Text() == "before", "a refused text leaves the expression as it was");
        return 0;
    }
    const std::string kept = filter->Tree().Text();
    Require(kept.size() <= typed.size(), "the expression is never longer than what was typed");
    Require((tree.Root() != nullptr) == !kept.empty(), "an expression has a root exactly when it has text");
    // Plain char may be signed, where byte 0xC3 would read as -61 and fail the test; the cast
    // makes it 195, so only control characters such as tab or newline fail.
    for (const char c : kept) Require(static_cast<unsigned char>(c) >= 0x20, "an expression is one line");
    // The empty case comes first because front and back must not be called on an empty string.
    Require(kept.empty() || (kept.front() != ' ' && kept.back() != ' '), "no blanks at either end");
    CExpressionTree again;
    again.SetText(kept);
    Require(again.Text() == kept, "an expression's own text gives it back");

    // The state is changed as a local copy and set back whole, so the template's other settings
    // stay as they were.
    auto state = stage.shown->State();
    state.viewFilter = filter;
    stage.shown->SetState(state);
    const std::string saved = CServerStore::SaveToText(*stage.builder.Server());
    const auto loaded = CServerStore::LoadFromText(saved);
    Require(FilterTextOn(*loaded, stage.banded.definition->ID(), stage.key) == kept,
            "the store gives the expression back");
    return 0;
}
