#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/server/CDocumentManipulator.h"
#include "platform/server/ServerCommon.h"
#include "support/HeardSession.h"

// A server whose manipulators refuse the n-th call they are made (any change, a commit, a
// rollback), or every call from the n-th on, so that a test can fail an edit at each of its server
// calls in turn, with a server that answers again afterwards or one that keeps refusing. A single
// refusal never reaches Cancel, nor counts it: that is how a caller leaves the server as it was.
// An outage refuses Cancel as well, as a server that has gone away would, and counts it among the
// calls, and so does the making of a manipulator. Mark is never refused: it only asks where the
// batch stands.
namespace rw::test {

// The calls made since the count was started, and the one to refuse (0: none), alone, with every
// later one, every commit from it on (a server that takes changes and takes them back when asked,
// but makes none final), every change from it on (a server that takes no more changes, but
// commits, rolls back and cancels what it holds), or alone with every rollback (a server that
// cancels a batch whole but takes none of it back part-way).
struct ServerCalls {
    enum class Refusing { Only, Onward, Commits, Changes, OnlyAndRollBacks };

    int made = 0;
    int refuseAt = 0;
    Refusing refusing = Refusing::Only;
    // What each call made since the start was, in order; a refused one ends in " (refused)".
    std::vector<std::string> sent;
    // A cancel was refused while the manipulator held changes: whether the server keeps them is
    // what nobody can tell, and only a reload shows.
    bool fateUnknown = false;
    // Each refusal names the call it refuses ("refused on purpose: Commit"), so that a test can
    // tell which one an error comes from; "refused on purpose" alone otherwise.
    bool named = false;

    void Start(int refuse, Refusing how = Refusing::Only) {
        made = 0;
        refuseAt = refuse;
        refusing = how;
        sent.clear();
        fateUnknown = false;
    }
    // Counts a call; true when it is one to refuse.
    bool Refused(const char* call) {
        ++made;
        const bool onward = refuseAt > 0 && made >= refuseAt;
        const std::string_view name(call);
        const bool refused =
            refusing == Refusing::Commits   ? onward && name == "Commit"
            : refusing == Refusing::Changes ? onward && name != "Commit" && name != "RollBack"
                                            : refuseAt > 0 && (made == refuseAt || (refusing == Refusing::Onward && onward) ||
                                                               (refusing == Refusing::OnlyAndRollBacks && name == "RollBack"));
        sent.push_back(std::string(call) + (refused ? " (refused)" : ""));
        return refused;
    }
    // A cancel: counted and refused as any call in an outage, neither under a single refusal.
    bool CancelRefused() { return refusing == Refusing::Onward && Refused("Cancel"); }
    // The making of a manipulator, as a cancel: a server that has gone away makes none.
    bool CreationRefused() { return refusing == Refusing::Onward && Refused("CreateManipulator"); }
    // Whether the one call refused was a commit: it is asked once more, and the edit stands.
    bool RefusedACommit() const {
        return refusing == Refusing::Only && refuseAt > 0 && made >= refuseAt &&
               sent[static_cast<std::size_t>(refuseAt - 1)].rfind("Commit", 0) == 0;
    }
    // The calls made since the start, numbered: "1 AddNode, 2 Commit (refused)".
    std::string Trace() const {
        std::string trace;
        for (std::size_t at = 0; at < sent.size(); ++at)
            trace += (at ? ", " : "") + std::to_string(at + 1) + " " + sent[at];
        return trace.empty() ? "no server call" : trace;
    }
};

class RefusingManipulator : public server::CDocumentManipulator {
public:
    using Base = server::CDocumentManipulator;
    using ObjectPtr = std::shared_ptr<IServerObject>;

    RefusingManipulator(std::shared_ptr<server::CDocumentDefinition> definition, std::shared_ptr<ServerCalls> calls)
        : CDocumentManipulator(std::move(definition)), calls_(std::move(calls)) {}

    // Counts the call and makes it, unless it is one to refuse.
    template <class Made>
    auto Call(const char* call, Made&& made) {
        if (calls_->Refused(call)) Refuse(call);
        return made();
    }
    void Refuse(const char* call) const {
        server::Fail(server::failures::InvalidArgument,
                     std::string("refused on purpose") + (calls_->named ? std::string(": ") + call : ""));
    }

    void Cancel() override {
        if (calls_->CancelRefused()) {
            // What the server then does with the changes it holds nobody can tell: this one drops
            // them once let go, another may keep them.
            if (PendingCount() > 0) calls_->fateUnknown = true;
            Refuse("Cancel");
        }
        Base::Cancel();
    }
    void Commit() override {
        Call("Commit", [&] { Base::Commit(); });
    }
    void RollBack(std::size_t place) override {
        Call("RollBack", [&] { Base::RollBack(place); });
    }
    std::string AddNode(int32_t tree, int32_t type, int32_t subtype, const std::string& parent, int32_t position,
                        int32_t reserved, const UnknownPtr& content) override {
        return Call("AddNode", [&] { return Base::AddNode(tree, type, subtype, parent, position, reserved, content); });
    }
    void RemoveNode(int32_t tree, const std::string& key) override {
        Call("RemoveNode", [&] { Base::RemoveNode(tree, key); });
    }
    void MoveNode(int32_t tree, const std::string& key, const std::string& parent, int32_t position) override {
        Call("MoveNode", [&] { Base::MoveNode(tree, key, parent, position); });
    }
    void EditField(int32_t tree, const std::string& group, const std::string& key, int32_t type, const Variant& value,
                   const std::string& name) override {
        Call("EditField", [&] { Base::EditField(tree, group, key, type, value, name); });
    }
    void FormatField(int32_t tree, const std::string& group, const std::string& key, const ObjectPtr& format) override {
        Call("FormatField", [&] { Base::FormatField(tree, group, key, format); });
    }
    void FormatNode(int32_t tree, const std::string& key, const ObjectPtr& format) override {
        Call("FormatNode", [&] { Base::FormatNode(tree, key, format); });
    }
    void RemoveField(int32_t tree, const std::string& group, const std::string& key) override {
        Call("RemoveField", [&] { Base::RemoveField(tree, group, key); });
    }
    std::shared_ptr<IDefinitionNode> InsertGroupBy(int32_t tree, const std::shared_ptr<IServerObjectList>& units,
                                                   int32_t reserved, int32_t position,
                                                   const std::string& layoutKey) override {
        return Call("InsertGroupBy", [&] { return Base::InsertGroupBy(tree, units, reserved, position, layoutKey); });
    }
    void MoveGroupBy(int32_t tree, const std::string& key, int32_t position) override {
        Call("MoveGroupBy", [&] { Base::MoveGroupBy(tree, key, position); });
    }
    void RemoveGroupBy(int32_t tree, const std::string& key) override {
        Call("RemoveGroupBy", [&] { Base::RemoveGroupBy(tree, key); });
    }
    void SetDefaultDataset(const ObjectPtr& report) override {
        Call("SetDefaultDataset", [&] { Base::SetDefaultDataset(report); });
    }
    void AddDataset(const ObjectPtr& report, int32_t reserved) override {
        Call("AddDataset", [&] { Base::AddDataset(report, reserved); });
    }
    void RemoveDataset(const ObjectPtr& report) override {
        Call("RemoveDataset", [&] { Base::RemoveDataset(report); });
    }
    void AddDerivedMetricsToTemplate(int32_t tree, const std::string& key, const std::shared_ptr<ITemplateUnit>& unit,
                                     int32_t reserved1, const std::string& name, int32_t reserved2) override {
        Call("AddDerivedMetricsToTemplate",
             [&] { Base::AddDerivedMetricsToTemplate(tree, key, unit, reserved1, name, reserved2); });
    }
    void CopyTemplate(int32_t sourceTree, const std::string& source, int32_t targetTree, const std::string& container,
                      const Variant& reserved1, int32_t reserved2) override {
        Call("CopyTemplate",
             [&] { Base::CopyTemplate(sourceTree, source, targetTree, container, reserved1, reserved2); });
    }
    void EditDataSource(int32_t tree, const std::string& key, const ObjectPtr& templateObject,
                        const ObjectPtr& dataSource) override {
        Call("EditDataSource", [&] { Base::EditDataSource(tree, key, templateObject, dataSource); });
    }
    void SetGridDisplayMode(int32_t tree, const std::string& key, int32_t mode) override {
        Call("SetGridDisplayMode", [&] { Base::SetGridDisplayMode(tree, key, mode); });
    }
    std::string AddField(int32_t tree, const std::string& group, int32_t type, const Variant& value, int32_t a,
                         int32_t b, int32_t c) override {
        return Call("AddField", [&] { return Base::AddField(tree, group, type, value, a, b, c); });
    }
    void HideThresholds(int32_t reserved, bool hide) override {
        Call("HideThresholds", [&] { Base::HideThresholds(reserved, hide); });
    }
    void SetCurrentGroupByElement(int32_t tree, const std::string& key, const Variant& unit, int32_t kind,
                                  const std::string& element) override {
        Call("SetCurrentGroupByElement", [&] { Base::SetCurrentGroupByElement(tree, key, unit, kind, element); });
    }
    void SetPageByStyle(int32_t tree, const std::string& key, int32_t style) override {
        Call("SetPageByStyle", [&] { Base::SetPageByStyle(tree, key, style); });
    }
    void AddTemplateNodeFromDataset(int32_t tree, const std::string& container, const Variant& reserved1,
                                    int32_t reserved2, const UnknownPtr& templateObject,
                                    const ObjectPtr& source) override {
        Call("AddTemplateNodeFromDataset",
             [&] { Base::AddTemplateNodeFromDataset(tree, container, reserved1, reserved2, templateObject, source); });
    }
    void AddDerivedMetric(const ObjectPtr& dataset, const Variant& formula, const std::string& name,
                          int32_t summary) override {
        Call("AddDerivedMetric", [&] { Base::AddDerivedMetric(dataset, formula, name, summary); });
    }
    void UpdateDerivedMetric(const ObjectPtr& dataset, const ObjectPtr& metric, const Variant& formula,
                             const std::string& name) override {
        Call("UpdateDerivedMetric", [&] { Base::UpdateDerivedMetric(dataset, metric, formula, name); });
    }
    void RemoveDerivedMetric(const ObjectPtr& dataset, Variant& metric) override {
        Call("RemoveDerivedMetric", [&] { Base::RemoveDerivedMetric(dataset, metric); });
    }
    void SetViewFilter(int32_t tree, const std::string& key, const ObjectPtr& filter, int32_t reserved) override {
        Call("SetViewFilter", [&] { Base::SetViewFilter(tree, key, filter, reserved); });
    }
    std::string AddControl(int32_t tree, const std::string& node, int32_t kind, int32_t index, const ObjectPtr& target,
                           const Variant& value, const std::string& key, const std::string& name,
                           int32_t reserved) override {
        return Call("AddControl",
                    [&] { return Base::AddControl(tree, node, kind, index, target, value, key, name, reserved); });
    }
    std::string AddSelectorControl(int32_t tree, const std::string& node, int32_t action, bool multiselect,
                                   const ObjectPtr& unit, const std::vector<std::string>& targets,
                                   const std::string& text) override {
        return Call("AddSelectorControl",
                    [&] { return Base::AddSelectorControl(tree, node, action, multiselect, unit, targets, text); });
    }
    UnknownPtr AddControlGroupBySection(int32_t tree, const std::string& node, int32_t kind, const ObjectPtr& target,
                                        int32_t reserved) override {
        return Call("AddControlGroupBySection",
                    [&] { return Base::AddControlGroupBySection(tree, node, kind, target, reserved); });
    }
    void FormatControl(int32_t tree, const std::string& node, const Variant& index, int32_t part,
                       const ObjectPtr& format) override {
        Call("FormatControl", [&] { Base::FormatControl(tree, node, index, part, format); });
    }
    void RemoveControl(int32_t tree, const std::string& node, const Variant& key) override {
        Call("RemoveControl", [&] { Base::RemoveControl(tree, node, key); });
    }
    void RemoveControlGroupBySection(int32_t tree, const std::string& key) override {
        Call("RemoveControlGroupBySection", [&] { Base::RemoveControlGroupBySection(tree, key); });
    }
    void PopulateTemplateNodeFromDataset(int32_t tree, const std::string& key, int32_t mode,
                                         const ObjectPtr& dataSource) override {
        Call("PopulateTemplateNodeFromDataset",
             [&] { Base::PopulateTemplateNodeFromDataset(tree, key, mode, dataSource); });
    }
    void FormatTemplate(int32_t tree, const std::string& key, int32_t part, const ObjectPtr& format) override {
        Call("FormatTemplate", [&] { Base::FormatTemplate(tree, key, part, format); });
    }
    void AddGroupByUnit(int32_t tree, const std::string& key, const ObjectPtr& object) override {
        Call("AddGroupByUnit", [&] { Base::AddGroupByUnit(tree, key, object); });
    }
    std::shared_ptr<IDefinitionNode> AddLayout(int32_t position) override {
        return Call("AddLayout", [&] { return Base::AddLayout(position); });
    }
    void ImportDocument(const ObjectPtr& source, int32_t position) override {
        Call("ImportDocument", [&] { Base::ImportDocument(source, position); });
    }
    void AddLinkTemplateNodeToDataset(int32_t tree, const std::string& container, const Variant& reserved1,
                                      const Variant& reserved2, ObjectPtr& source) override {
        Call("AddLinkTemplateNodeToDataset",
             [&] { Base::AddLinkTemplateNodeToDataset(tree, container, reserved1, reserved2, source); });
    }
    void ChangeTemplateNodeOrigin(int32_t tree, const std::string& key, int32_t origin) override {
        Call("ChangeTemplateNodeOrigin", [&] { Base::ChangeTemplateNodeOrigin(tree, key, origin); });
    }

private:
    std::shared_ptr<ServerCalls> calls_;
};

using RefusingSession = HeardSessionOf<RefusingManipulator, ServerCalls>;

}  // namespace rw::test
