#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout/CRWLayoutsFace.h"
#include "layout/LayoutsFixture.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CManipulatorFactory.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/IObjectSelectionDialog.h"
#include "platform/server/CDocumentInstance.h"
#include "reportwriting/server/IDocumentManipulator.h"
#include "reportwriting/server/IServerSession.h"
#include "support/HeardSession.h"

// Loaded documents whose server manipulations of layouts are heard and can be refused, with a
// scripted document picker.
namespace rw::test {

// What the server was sent for layouts, and which of those it refuses.
struct LayoutCalls {
    std::vector<int32_t> added;     // AddLayout positions
    std::vector<int32_t> imported;  // ImportDocument positions
    std::vector<int32_t> moved;     // MoveNode positions
    int removed = 0;
    bool refuseAdd = false;
    bool refuseMove = false;
    bool refuseImport = false;
    bool refuseRemove = false;

    int Sent() const { return static_cast<int>(added.size() + imported.size() + moved.size()) + removed; }
};

class HeardManipulator : public server::CDocumentManipulator {
public:
    HeardManipulator(std::shared_ptr<server::CDocumentDefinition> definition, std::shared_ptr<LayoutCalls> calls)
        : CDocumentManipulator(std::move(definition)), calls_(std::move(calls)) {}
    std::shared_ptr<IDefinitionNode> AddLayout(int32_t position) override {
        calls_->added.push_back(position);
        if (calls_->refuseAdd) server::Fail(server::failures::InvalidArgument, "no new layouts today");
        return CDocumentManipulator::AddLayout(position);
    }
    void ImportDocument(const std::shared_ptr<IServerObject>& source, int32_t position) override {
        calls_->imported.push_back(position);
        if (calls_->refuseImport) server::Fail(server::failures::InvalidArgument, "no imports today");
        CDocumentManipulator::ImportDocument(source, position);
    }
    void MoveNode(int32_t tree, const std::string& key, const std::string& parentKey, int32_t position) override {
        calls_->moved.push_back(position);
        if (calls_->refuseMove) server::Fail(server::failures::InvalidArgument, "no moves today");
        CDocumentManipulator::MoveNode(tree, key, parentKey, position);
    }
    void RemoveNode(int32_t tree, const std::string& key) override {
        ++calls_->removed;
        if (calls_->refuseRemove) server::Fail(server::failures::InvalidArgument, "no removals today");
        CDocumentManipulator::RemoveNode(tree, key);
    }

private:
    std::shared_ptr<LayoutCalls> calls_;
};

using HeardSession = HeardSessionOf<HeardManipulator, LayoutCalls>;

class LayoutEdits : public Layouts {
protected:
    LayoutEdits() { session = std::make_shared<HeardSession>(builder.NewSession(), calls); }

    // Loads a banded document of one layout; with `split` the server keeps it as one layout node.
    server::BandedDefinition LoadOne(bool split = false) {
        auto banded = builder.AddBandedDefinition("Edited");
        if (split) server::SplitIntoLayouts(*banded.definition);
        EXPECT_TRUE(Load(banded.definition));
        definition = banded.definition;
        return banded;
    }
    // Loads one layout and adds two more: the layouts A, B, C.
    std::vector<std::string> LoadThree() {
        LoadOne();
        Face().Add();
        Face().Add();
        Forget();
        return IDs();
    }
    // A new document, not yet loaded, heard as the first one was.
    void Fresh() {
        document = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
        document->Observers()->Register(recorder, 1);
        Forget();
    }
    CRWLayoutsFace& Face() {
        face_ = document->Layouts()->Face();
        return *face_;
    }
    // The layouts' IDs in model order.
    std::vector<std::string> IDs() {
        std::vector<std::string> ids;
        for (int32_t index = 1; index <= document->Layouts()->Count(); ++index) ids.push_back(LayoutAt(index)->ID());
        return ids;
    }
    // The layouts' node keys in model order, and the content root's children in server order.
    std::vector<std::string> ModelNodes() {
        std::vector<std::string> keys;
        for (int32_t index = 1; index <= document->Layouts()->Count(); ++index) keys.push_back(LayoutAt(index)->COMKey());
        return keys;
    }
    std::vector<std::string> ServerNodes() {
        std::vector<std::string> keys;
        for (const auto& node : definition->Root(server::kTreeContent)->Children().Items()) keys.push_back(node->NodeKey());
        return keys;
    }
    // Saves the document and answers the node keys of the layouts a new load of it reads, in
    // order; empty when either fails.
    std::vector<std::string> SavedAndReloadedNodes() {
        document->Save(errorInfo, status);
        const auto again = status == RWStatus::Done ? Reloaded(definition) : nullptr;
        std::vector<std::string> keys;
        for (int32_t index = 1; again && index <= again->Layouts()->Count(); ++index)
            keys.push_back(LayoutAt(*again, index)->COMKey());
        return keys;
    }
    // Nothing heard, logged or sent from here on, so far.
    void Forget() {
        recorder->heard.clear();
        services->manager->pushed.clear();
        services->manager->captions.clear();
        *calls = LayoutCalls{};
    }
    std::vector<int32_t> HeardIds() const {
        std::vector<int32_t> ids;
        for (const auto& heard : Heard()) ids.push_back(heard.id);
        return ids;
    }
    // The objects of the one event heard with that id.
    std::shared_ptr<IObjectList> ObjectsHeard(int32_t id) {
        for (const auto& heard : Heard()) {
            if (heard.id == id) return QueryInterface<IObjectList>(heard.params->Item("Objects").ToObject());
        }
        return nullptr;
    }

    // The picker picks `picked` (answering `answer`) and remembers what it was set to offer.
    void Pick(std::shared_ptr<IServerObject> pick, int32_t answer = 1) {
        picked = std::move(pick);
        pickAnswer = answer;
    }

    std::shared_ptr<LayoutCalls> calls = std::make_shared<LayoutCalls>();
    std::shared_ptr<server::CDocumentDefinition> definition;
    std::shared_ptr<IServerObject> picked;
    int32_t pickAnswer = 2;
    int pickerRuns = 0;
    ObjectSelectionSettings offered;
    ScopedComponent picker{clsid::ObjectSelectionDialog, [this] {
                               return std::make_shared<CObjectSelectionDialog>(
                                   nullptr, [this](const ObjectSelectionSettings& settings,
                                                   std::shared_ptr<IServerObject>& chosen,
                                                   std::shared_ptr<ICallContext>& context) {
                                       ++pickerRuns;
                                       offered = settings;
                                       chosen = picked;
                                       if (pickAnswer == 3) context = std::make_shared<ErrorInfo>(1007, "no browsing", "test");
                                       return pickAnswer;
                                   });
                           }};

private:
    std::shared_ptr<CRWLayoutsFace> face_;
};

}  // namespace rw::test
