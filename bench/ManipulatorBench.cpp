#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/server/CFormatFactory.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {
namespace {

using namespace server;

// A document on the in-memory server whose page footer (the last tree a key is looked for in)
// holds `count` subsections, and a manipulator bound to it.
class LargeDocument : public IRWManipulatorDocument {
public:
    explicit LargeDocument(int64_t count) {
        CNodeBuilder footer(banded.definition, banded.definition->Root(kTreePageFooter), builder.Server()->Formats());
        for (int64_t i = 0; i < count; ++i) keys.push_back(footer.Subsection().Key());
        std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
        auto instances = QueryInterface<IInstanceService>(session->GetService(kInstanceService));
        instance = instances->CreateInstance(banded.definition, nullptr, 0, nullptr);
    }

    std::shared_ptr<IDocumentInstance> VKBDocumentInstance() const override { return instance; }
    std::shared_ptr<IServerSession> VKBSession() const override { return session; }
    std::shared_ptr<IDocumentDefinition> VKBDocumentDefinition() const override { return banded.definition; }
    std::shared_ptr<IRWWidgets> Widgets() const override { return nullptr; }
    std::shared_ptr<IRWReferences> References() const override { return nullptr; }
    std::string FieldCOMKey(const std::string&) const override { return {}; }
    std::shared_ptr<IRWReference> NewSDP(const std::string&, const std::string&, ErrorInfoPtr&,
                                         RWStatus& status) override {
        status = RWStatus::Failed;
        return nullptr;
    }

    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Large");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<IDocumentInstance> instance;
    std::vector<std::string> keys;
};

std::shared_ptr<LargeDocument> Bound(int64_t count, CRWDocumentManipulator& manipulator) {
    auto document = std::make_shared<LargeDocument>(count);
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    manipulator.Initialize(document, info, status);
    return document;
}

// One whole manipulation: open a server manipulator, find the key's tree (three hashed lookups
// for the page footer), format the node, commit.
void BM_ManipFormatSubsection(benchmark::State& state) {
    CRWDocumentManipulator manipulator;
    auto document = Bound(state.range(0), manipulator);
    auto format = document->builder.Server()->Formats()->NewFormat();
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    size_t next = 0;
    for (auto _ : state) {
        manipulator.ManipFormatSubsection(*document, document->keys[next], format, info, status);
        next = next + 1 == document->keys.size() ? 0 : next + 1;
    }
    if (status != RWStatus::Done) state.SkipWithError("a manipulation failed");
}
BENCHMARK(BM_ManipFormatSubsection)->Arg(1000)->Arg(10000)->Arg(100000);

// A batch of 100 subsections added below random page footer subsections, then accepted.
void BM_BatchOfAddedSubsections(benchmark::State& state) {
    CRWDocumentManipulator manipulator;
    auto document = Bound(state.range(0), manipulator);
    ErrorInfoPtr info;
    RWStatus status = RWStatus::Failed;
    size_t next = 0;
    std::vector<std::string> added(100);
    for (auto _ : state) {
        std::string id;
        manipulator.EnableManipulator(id, info, status);
        for (auto& key : added) {
            manipulator.ManipAddSubsectionNode(*document, document->keys[next], key, info, -1, status);
            next = next + 1 == document->keys.size() ? 0 : next + 1;
        }
        manipulator.AcceptPendingManipulations(id, info, status);
        // Taken out again, so that every iteration works on a document of the same size.
        state.PauseTiming();
        for (const auto& key : added) manipulator.ManipRemoveSubsection(*document, key, info, status);
        state.ResumeTiming();
    }
    if (status != RWStatus::Done) state.SkipWithError("a manipulation failed");
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_BatchOfAddedSubsections)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace rw
