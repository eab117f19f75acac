#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/server/CDocumentManipulator.h"
#include "platform/server/ServerCommon.h"
#include "support/HeardSession.h"

// A server whose manipulators refuse the n-th call they are made (any change, a commit, a
// rollback), or every call from the n-th on, so that a test can fail an edit at each of its server
// calls in turn, with a server that answers again afterwards or one that keeps refusing. Only
// Cancel and Mark are never refused: they are how a caller leaves the server as it was.
namespace rw::test {

// The calls made since the count was started, and the one to refuse (0: none), alone or with
// every later one.
struct ServerCalls {
    enum class Refusing { Only, Onward };

    int made = 0;
    int refuseAt = 0;
    Refusing refusing = Refusing::Only;

    void Start(int refuse, Refusing how = Refusing::Only) {
        made = 0;
        refuseAt = refuse;
        refusing = how;
    }
    // Counts a call; true when it is one to refuse.
    bool Refused() {
        ++made;
        return refuseAt > 0 && (made == refuseAt || (refusing == Refusing::Onward && made > refuseAt));
    }
};

class RefusingManipulator : public server::CDocumentManipulator {
public:
    using Base = server::CDocumentManipulator;
    using ObjectPtr = std::shared_ptr<IServerObject>;

    RefusingManipulator(std::shared_ptr<server::CDocumentDefinition> definition, std::shared_ptr<ServerCalls> calls)
        : CDocumentManipulator(std::move(definition)), calls_(std::move(calls)) {}

    // Counts the call and makes it, unless it is the one to refuse.
    template <class Made>
    auto Call(Made&& made) {
        if (calls_->Refused()) server::Fail(server::failures::InvalidArgument, "refused on purpose");
        return made();
    }

    void Commit() override { Call([&] { Base::Commit(); }); }
    void RollBack(std::size_t place) override { Call([&] { Base::RollBack(place); }); }
    std::string AddNode(int32_t tree, int32_t type, int32_t subtype, const std::string& parent, int32_t position,
                        int32_t reserved, const UnknownPtr& content) override {
        return Call([&] { return Base::AddNode(tree, type, subtype, parent, position, reserved, content); });
    }
    void RemoveNode(int32_t tree, const std::string& key) override { Call([&] { Base::RemoveNode(tree, key); }); }
    void MoveNode(int32_t tree, const std::string& key, const std::string& parent, int32_t position) override {
        Call([&] { Base::MoveNode(tree, key, parent, position); });
    }
    void EditField(int32_t tree, const std::string& group, const std::string& key, int32_t type, const Variant& value,
                   const std::string& name) override {
        Call([&] { Base::EditField(tree, group, key, type, value, name); });
    }
    void FormatField(int32_t tree, const std::string& group, const std::string& key, const ObjectPtr& format) override {
        Call([&] { Base::FormatField(tree, group, key, format); });
    }
    void FormatNode(int32_t tree, const std::string& key, const ObjectPtr& format) override {
        Call([&] { Base::FormatNode(tree, key, format); });
    }
    void RemoveField(int32_t tree, const std::string& group, const std::string& key) override {
        Call([&] { Base::RemoveField(tree, group, key); });
    }
    std::shared_ptr<IDefinitionNode> InsertGroupBy(int32_t tree, const std::shared_ptr<IServerObjectList>& units,
                                                   int32_t reserved, int32_t position,
                                                   const std::string& layoutKey) override {
        return Call([&] { return Base::InsertGroupBy(tree, units, reserved, position, layoutKey); });
    }
    void MoveGroupBy(int32_t tree, const std::string& key, int32_t position) override {
        Call([&] { Base::MoveGroupBy(tree, key, position); });
    }
    void RemoveGroupBy(int32_t tree, const std::string& key) override { Call([&] { Base::RemoveGroupBy(tree, key); }); }
    void SetDefaultDataset(const ObjectPtr& report) override { Call([&] { Base::SetDefaultDataset(report); }); }
    void AddDataset(const ObjectPtr& report, int32_t reserved) override {
        Call([&] { Base::AddDataset(report, reserved); });
    }
    void RemoveDataset(const ObjectPtr& report) override { Call([&] { Base::RemoveDataset(report); }); }
    void AddDerivedMetricsToTemplate(int32_t tree, const std::string& key, const std::shared_ptr<ITemplateUnit>& unit,
                                     int32_t reserved1, const std::string& name, int32_t reserved2) override {
        Call([&] { Base::AddDerivedMetricsToTemplate(tree, key, unit, reserved1, name, reserved2); });
    }
    void CopyTemplate(int32_t sourceTree, const std::string& source, int32_t targetTree, const std::string& container,
                      const Variant& reserved1, int32_t reserved2) override {
        Call([&] { Base::CopyTemplate(sourceTree, source, targetTree, container, reserved1, reserved2); });
    }
    void EditDataSource(int32_t tree, const std::string& key, const ObjectPtr& templateObject,
                        const ObjectPtr& dataSource) override {
        Call([&] { Base::EditDataSource(tree, key, templateObject, dataSource); });
    }
    void SetGridDisplayMode(int32_t tree, const std::string& key, int32_t mode) override {
        Call([&] { Base::SetGridDisplayMode(tree, key, mode); });
    }
    std::string AddField(int32_t tree, const std::string& group, int32_t type, const Variant& value, int32_t a,
                         int32_t b, int32_t c) override {
        return Call([&] { return Base::AddField(tree, group, type, value, a, b, c); });
    }
    void HideThresholds(int32_t reserved, bool hide) override { Call([&] { Base::HideThresholds(reserved, hide); }); }
    void SetCurrentGroupByElement(int32_t tree, const std::string& key, const Variant& unit, int32_t kind,
                                  const std::string& element) override {
        Call([&] { Base::SetCurrentGroupByElement(tree, key, unit, kind, element); });
    }
    void SetPageByStyle(int32_t tree, const std::string& key, int32_t style) override {
        Call([&] { Base::SetPageByStyle(tree, key, style); });
    }
    void AddTemplateNodeFromDataset(int32_t tree, const std::string& container, const Variant& reserved1,
                                    int32_t reserved2, const UnknownPtr& templateObject,
                                    const ObjectPtr& source) override {
        Call([&] { Base::AddTemplateNodeFromDataset(tree, container, reserved1, reserved2, templateObject, source); });
    }
    void AddDerivedMetric(const ObjectPtr& dataset, const Variant& formula, const std::string& name,
                          int32_t summary) override {
        Call([&] { Base::AddDerivedMetric(dataset, formula, name, summary); });
    }
    void UpdateDerivedMetric(const ObjectPtr& dataset, const ObjectPtr& metric, const Variant& formula,
                             const std::string& name) override {
        Call([&] { Base::UpdateDerivedMetric(dataset, metric, formula, name); });
    }
    void RemoveDerivedMetric(const ObjectPtr& dataset, Variant& metric) override {
        Call([&] { Base::RemoveDerivedMetric(dataset, metric); });
    }
    void SetViewFilter(int32_t tree, const std::string& key, const ObjectPtr& filter, int32_t reserved) override {
        Call([&] { Base::SetViewFilter(tree, key, filter, reserved); });
    }
    std::string AddControl(int32_t tree, const std::string& node, int32_t kind, int32_t index, const ObjectPtr& target,
                           const Variant& value, const std::string& key, const std::string& name,
                           int32_t reserved) override {
        return Call([&] { return Base::AddControl(tree, node, kind, index, target, value, key, name, reserved); });
    }
    std::string AddSelectorControl(int32_t tree, const std::string& node, int32_t action, bool multiselect,
                                   const ObjectPtr& unit, const std::vector<std::string>& targets,
                                   const std::string& text) override {
        return Call([&] { return Base::AddSelectorControl(tree, node, action, multiselect, unit, targets, text); });
    }
    UnknownPtr AddControlGroupBySection(int32_t tree, const std::string& node, int32_t kind, const ObjectPtr& target,
                                        int32_t reserved) override {
        return Call([&] { return Base::AddControlGroupBySection(tree, node, kind, target, reserved); });
    }
    void FormatControl(int32_t tree, const std::string& node, const Variant& index, int32_t part,
                       const ObjectPtr& format) override {
        Call([&] { Base::FormatControl(tree, node, index, part, format); });
    }
    void RemoveControl(int32_t tree, const std::string& node, const Variant& key) override {
        Call([&] { Base::RemoveControl(tree, node, key); });
    }
    void RemoveControlGroupBySection(int32_t tree, const std::string& key) override {
        Call([&] { Base::RemoveControlGroupBySection(tree, key); });
    }
    void PopulateTemplateNodeFromDataset(int32_t tree, const std::string& key, int32_t mode,
                                         const ObjectPtr& dataSource) override {
        Call([&] { Base::PopulateTemplateNodeFromDataset(tree, key, mode, dataSource); });
    }
    void FormatTemplate(int32_t tree, const std::string& key, int32_t part, const ObjectPtr& format) override {
        Call([&] { Base::FormatTemplate(tree, key, part, format); });
    }
    void AddGroupByUnit(int32_t tree, const std::string& key, const ObjectPtr& object) override {
        Call([&] { Base::AddGroupByUnit(tree, key, object); });
    }
    std::shared_ptr<IDefinitionNode> AddLayout(int32_t position) override {
        return Call([&] { return Base::AddLayout(position); });
    }
    void ImportDocument(const ObjectPtr& source, int32_t position) override {
        Call([&] { Base::ImportDocument(source, position); });
    }
    void AddLinkTemplateNodeToDataset(int32_t tree, const std::string& container, const Variant& reserved1,
                                      const Variant& reserved2, ObjectPtr& source) override {
        Call([&] { Base::AddLinkTemplateNodeToDataset(tree, container, reserved1, reserved2, source); });
    }
    void ChangeTemplateNodeOrigin(int32_t tree, const std::string& key, int32_t origin) override {
        Call([&] { Base::ChangeTemplateNodeOrigin(tree, key, origin); });
    }
private:
    std::shared_ptr<ServerCalls> calls_;
};

using RefusingSession = HeardSessionOf<RefusingManipulator, ServerCalls>;

}  // namespace rw::test
