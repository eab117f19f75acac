#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/server/CDocumentManipulator.h"
#include "platform/server/ServerCommon.h"
#include "support/HeardSession.h"

// A server whose manipulators refuse the n-th change they are told (an addition, removal, move,
// edit or format), so that a test can fail an edit at each of its server calls in turn. A commit
// is never refused: a change refused when it is told or when it is committed fails its
// manipulation alike.
namespace rw::test {

// The calls made since the count was started, and the one to refuse (0: none).
struct ServerCalls {
    int made = 0;
    int refuseAt = 0;

    void Start(int refuse) {
        made = 0;
        refuseAt = refuse;
    }
    // Counts a call; true when it is the one to refuse.
    bool Refused() { return ++made == refuseAt; }
};

class RefusingManipulator : public server::CDocumentManipulator {
public:
    RefusingManipulator(std::shared_ptr<server::CDocumentDefinition> definition, std::shared_ptr<ServerCalls> calls)
        : CDocumentManipulator(std::move(definition)), calls_(std::move(calls)) {}

    // Counts the call and makes it, unless it is the one to refuse.
    template <class Made>
    auto Call(Made&& made) {
        if (calls_->Refused()) server::Fail(server::failures::InvalidArgument, "refused on purpose");
        return made();
    }

    std::string AddNode(int32_t tree, int32_t type, int32_t subtype, const std::string& parent, int32_t position,
                        int32_t reserved, const UnknownPtr& content) override {
        return Call([&] { return CDocumentManipulator::AddNode(tree, type, subtype, parent, position, reserved, content); });
    }
    void RemoveNode(int32_t tree, const std::string& key) override {
        Call([&] { CDocumentManipulator::RemoveNode(tree, key); });
    }
    void MoveNode(int32_t tree, const std::string& key, const std::string& parent, int32_t position) override {
        Call([&] { CDocumentManipulator::MoveNode(tree, key, parent, position); });
    }
    std::string AddField(int32_t tree, const std::string& group, int32_t type, const Variant& value, int32_t a,
                         int32_t b, int32_t c) override {
        return Call([&] { return CDocumentManipulator::AddField(tree, group, type, value, a, b, c); });
    }
    void RemoveField(int32_t tree, const std::string& group, const std::string& key) override {
        Call([&] { CDocumentManipulator::RemoveField(tree, group, key); });
    }
    std::string AddControl(int32_t tree, const std::string& node, int32_t kind, int32_t index,
                           const std::shared_ptr<IServerObject>& target, const Variant& value,
                           const std::string& key, const std::string& name, int32_t reserved) override {
        return Call([&] {
            return CDocumentManipulator::AddControl(tree, node, kind, index, target, value, key, name, reserved);
        });
    }
    std::string AddSelectorControl(int32_t tree, const std::string& node, int32_t action, bool multiselect,
                                   const std::shared_ptr<IServerObject>& unit, const std::vector<std::string>& targets,
                                   const std::string& text) override {
        return Call([&] {
            return CDocumentManipulator::AddSelectorControl(tree, node, action, multiselect, unit, targets, text);
        });
    }
    void RemoveControl(int32_t tree, const std::string& node, const Variant& key) override {
        Call([&] { CDocumentManipulator::RemoveControl(tree, node, key); });
    }
    void EditField(int32_t tree, const std::string& group, const std::string& key, int32_t type, const Variant& value,
                   const std::string& name) override {
        Call([&] { CDocumentManipulator::EditField(tree, group, key, type, value, name); });
    }
    void FormatField(int32_t tree, const std::string& group, const std::string& key,
                     const std::shared_ptr<IServerObject>& format) override {
        Call([&] { CDocumentManipulator::FormatField(tree, group, key, format); });
    }
    void FormatNode(int32_t tree, const std::string& key, const std::shared_ptr<IServerObject>& format) override {
        Call([&] { CDocumentManipulator::FormatNode(tree, key, format); });
    }
    void FormatControl(int32_t tree, const std::string& node, const Variant& index, int32_t part,
                       const std::shared_ptr<IServerObject>& format) override {
        Call([&] { CDocumentManipulator::FormatControl(tree, node, index, part, format); });
    }
    void FormatTemplate(int32_t tree, const std::string& key, int32_t part,
                        const std::shared_ptr<IServerObject>& format) override {
        Call([&] { CDocumentManipulator::FormatTemplate(tree, key, part, format); });
    }
    std::shared_ptr<IDefinitionNode> InsertGroupBy(int32_t tree, const std::shared_ptr<IServerObjectList>& units,
                                                   int32_t reserved, int32_t position,
                                                   const std::string& layoutKey) override {
        return Call([&] { return CDocumentManipulator::InsertGroupBy(tree, units, reserved, position, layoutKey); });
    }
    void RemoveGroupBy(int32_t tree, const std::string& key) override {
        Call([&] { CDocumentManipulator::RemoveGroupBy(tree, key); });
    }
    void SetDefaultDataset(const std::shared_ptr<IServerObject>& report) override {
        Call([&] { CDocumentManipulator::SetDefaultDataset(report); });
    }
    void SetPageByStyle(int32_t tree, const std::string& key, int32_t style) override {
        Call([&] { CDocumentManipulator::SetPageByStyle(tree, key, style); });
    }

private:
    std::shared_ptr<ServerCalls> calls_;
};

using RefusingSession = HeardSessionOf<RefusingManipulator, ServerCalls>;

}  // namespace rw::test
