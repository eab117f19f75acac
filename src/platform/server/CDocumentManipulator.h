#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CTemplate.h"
#include "platform/server/DefinitionEdits.h"
#include "reportwriting/server/IDocumentManipulator.h"

namespace rw::server {

class CFormatFactory;

// Applies each change to the definition when it is told and keeps how to take it back, so that
// every read of the definition sees what was told, and a change may name what an earlier one
// made. Commit makes the changes told final: it lets go of what their take-back would need.
// Cancel takes every change told since back, the last first; RollBack those told since a mark.
// A change that fails leaves the definition as it was and holds nothing. While it is open, what is
// written into the server's objects in place is held too (InPlaceWrites). A text that holds a NUL
// character (a field's value or name, a control's, a derived metric's) is refused with
// InvalidArgument before anything changes: the store file could not give it back. Every change
// finds what it changes by key in constant time; a take-back costs what it takes back.
class CDocumentManipulator : public IDocumentManipulator4,
                             public IDocumentManipulatorDispatch,
                             public ISelectorControlManipulator,
                             public IManipulatorMarks {
public:
    explicit CDocumentManipulator(std::shared_ptr<CDocumentDefinition> definition);
    // Takes back what was told and never committed or cancelled.
    ~CDocumentManipulator() override;
    CDocumentManipulator(const CDocumentManipulator&) = delete;
    CDocumentManipulator& operator=(const CDocumentManipulator&) = delete;

    void Commit() override;
    void Cancel() override;
    std::string AddNode(int32_t treeType, int32_t nodeType, int32_t subtype,
                        const std::string& parentKey, int32_t position, int32_t reserved,
                        const UnknownPtr& content) override;
    void RemoveNode(int32_t treeType, const std::string& key) override;
    void MoveNode(int32_t treeType, const std::string& key, const std::string& parentKey,
                  int32_t position) override;
    void EditField(int32_t treeType, const std::string& fieldGroupKey, const std::string& fieldKey,
                   int32_t controlType, const Variant& value, const std::string& name) override;
    void FormatField(int32_t treeType, const std::string& fieldGroupKey, const std::string& fieldKey,
                     const std::shared_ptr<IServerObject>& format) override;
    void FormatNode(int32_t treeType, const std::string& key,
                    const std::shared_ptr<IServerObject>& format) override;
    void RemoveField(int32_t treeType, const std::string& fieldGroupKey,
                     const std::string& fieldKey) override;
    std::shared_ptr<IDefinitionNode> InsertGroupBy(int32_t treeType,
                                                   const std::shared_ptr<IServerObjectList>& units,
                                                   int32_t reserved, int32_t position,
                                                   const std::string& layoutKey) override;
    void MoveGroupBy(int32_t treeType, const std::string& key, int32_t position) override;
    void RemoveGroupBy(int32_t treeType, const std::string& key) override;
    void SetDefaultDataset(const std::shared_ptr<IServerObject>& report) override;
    void AddDataset(const std::shared_ptr<IServerObject>& report, int32_t reserved) override;
    void RemoveDataset(const std::shared_ptr<IServerObject>& report) override;
    void AddDerivedMetricsToTemplate(int32_t treeType, const std::string& templateKey,
                                     const std::shared_ptr<ITemplateUnit>& unit, int32_t reserved1,
                                     const std::string& name, int32_t reserved2) override;
    void CopyTemplate(int32_t sourceTreeType, const std::string& sourceKey, int32_t targetTreeType,
                      const std::string& containerKey, const Variant& reserved1,
                      int32_t reserved2) override;
    void EditDataSource(int32_t treeType, const std::string& templateKey,
                        const std::shared_ptr<IServerObject>& templateObject,
                        const std::shared_ptr<IServerObject>& dataSource) override;
    void SetGridDisplayMode(int32_t treeType, const std::string& templateKey,
                            int32_t displayMode) override;

    std::string AddField(int32_t treeType, const std::string& fieldGroupKey, int32_t controlType,
                         const Variant& value, int32_t reserved1, int32_t reserved2,
                         int32_t reserved3) override;
    void HideThresholds(int32_t reserved, bool hide) override;
    void SetCurrentGroupByElement(int32_t treeType, const std::string& key, const Variant& unitIndex,
                                  int32_t elementKind, const std::string& element) override;
    void SetPageByStyle(int32_t treeType, const std::string& key, int32_t style) override;
    void AddTemplateNodeFromDataset(int32_t treeType, const std::string& containerKey,
                                    const Variant& reserved1, int32_t reserved2,
                                    const UnknownPtr& templateObject,
                                    const std::shared_ptr<IServerObject>& source) override;
    void AddDerivedMetric(const std::shared_ptr<IServerObject>& dataset, const Variant& formula,
                          const std::string& name, int32_t summary) override;
    void UpdateDerivedMetric(const std::shared_ptr<IServerObject>& dataset,
                             const std::shared_ptr<IServerObject>& metric, const Variant& formula,
                             const std::string& name) override;
    void RemoveDerivedMetric(const std::shared_ptr<IServerObject>& dataset, Variant& metric) override;

    void SetViewFilter(int32_t treeType, const std::string& templateKey,
                       const std::shared_ptr<IServerObject>& filter, int32_t reserved) override;

    std::string AddControl(int32_t treeType, const std::string& controlNodeKey, int32_t kind,
                           int32_t index, const std::shared_ptr<IServerObject>& target,
                           const Variant& value, const std::string& controlKey,
                           const std::string& name, int32_t reserved) override;
    std::string AddSelectorControl(int32_t treeType, const std::string& controlNodeKey, int32_t action,
                                   bool multiselect, const std::shared_ptr<IServerObject>& unit,
                                   const std::vector<std::string>& targetKeys, const std::string& text) override;
    UnknownPtr AddControlGroupBySection(int32_t treeType, const std::string& controlNodeKey,
                                        int32_t kind, const std::shared_ptr<IServerObject>& target,
                                        int32_t reserved) override;
    void FormatControl(int32_t treeType, const std::string& controlNodeKey,
                       const Variant& controlIndex, int32_t part,
                       const std::shared_ptr<IServerObject>& format) override;
    void RemoveControl(int32_t treeType, const std::string& controlNodeKey,
                       const Variant& controlKey) override;
    void RemoveControlGroupBySection(int32_t treeType, const std::string& key) override;
    void PopulateTemplateNodeFromDataset(int32_t treeType, const std::string& templateKey,
                                         int32_t mode,
                                         const std::shared_ptr<IServerObject>& dataSource) override;
    void FormatTemplate(int32_t treeType, const std::string& templateKey, int32_t part,
                        const std::shared_ptr<IServerObject>& format) override;
    void AddGroupByUnit(int32_t treeType, const std::string& key,
                        const std::shared_ptr<IServerObject>& object) override;

    std::shared_ptr<IDefinitionNode> AddLayout(int32_t position) override;
    void ImportDocument(const std::shared_ptr<IServerObject>& source, int32_t position) override;
    void AddLinkTemplateNodeToDataset(int32_t treeType, const std::string& containerKey,
                                      const Variant& reserved1, const Variant& reserved2,
                                      std::shared_ptr<IServerObject>& source) override;
    void ChangeTemplateNodeOrigin(int32_t treeType, const std::string& templateKey,
                                  int32_t origin) override;

    std::size_t Mark() override;
    void RollBack(std::size_t place) override;

    // The number of changes told and not yet committed or taken back.
    std::size_t PendingCount() const { return applied_.size(); }
    // Told of a change made outside the manipulator's members: by the definition, of what it made on
    // first use while changes are held; by an object written in place while this manipulator holds
    // such writes (InPlaceWrites). `undo` takes the change back should the changes held be taken
    // back. Nothing is kept while a take-back runs.
    void KeepUntold(Undo&& undo);
    // Whether Cancel or RollBack runs its undos now.
    bool TakingBack() const { return takingBack_; }
    // The era of the writes in place held now (InPlaceWrites).
    uint64_t Era() const { return era_; }

private:
    // A removal applied: what it took out, with its place and the templates it retired from the
    // repository, which its undo puts back and the commit's end lets go. The undo names it by its
    // place, which std::function holds without an allocation: a batch of thousands of removals
    // allocates nothing of its own per removal.
    struct HeldRemoval {
        std::size_t change;  // the change's index among those told
        std::shared_ptr<CDefinitionNode> node;
        std::shared_ptr<CDefinitionNode> parent;
        std::size_t index = 0;
        std::vector<std::shared_ptr<CServerObject>> templates;
    };
    // A dataset entry a change appended or took out: where it stood and the default before, so
    // that its undo puts the list back; the entry an undo took out waits here until the take-back
    // has ended, since letting go of its report may run host code. Named by place, as a removal is.
    struct HeldDataset {
        std::size_t change;
        std::shared_ptr<CDatasetDefinition> entry;  // set while the entry is out of the list
        std::size_t index = 0;
        int32_t oldDefault = 0;
    };
    // What a commit, a cancel or a rollback lets go of, taken out of the manipulator whole before
    // anything is let go: a destructor that runs then (a report or a node only a change still
    // held) may run host code that tells a new change, which lands in the manipulator's emptied
    // lists instead of in one being cleared.
    struct Released {
        std::vector<Undo> undos;
        std::vector<HeldRemoval> removals;
        std::vector<HeldDataset> datasets;
    };

    // Makes a change told: `change` applies it and answers its undo, which is kept. Nothing is
    // kept when it fails, and it must then have changed nothing.
    template <class Change>
    void Apply(Change&& change) {
        RefuseWhileTakingBack();
        Keep(change());
    }
    void Keep(Undo&& undo);
    // Fails while a take-back runs its undos: host code an undo calls must not change what the
    // undos after it put back.
    void RefuseWhileTakingBack() const;
    // Takes back the changes from `first` on, the last first, and answers what they held. An undo
    // that fails does not stop the others; none is raised.
    Released TakeBackFrom(std::size_t first);
    // Ends the changes held: they can no longer be taken back.
    Released TakeAll();
    // Lets go of what was taken out; each list gives its room back to the manipulator's own when
    // nothing new was told meanwhile, so a batch of thousands of changes asks for its blocks once.
    void Release(Released& released);

    // Call-time checks: the key names a node of the tree, of the node type and section type when
    // they are given. Answers the node, valid while the tree holds it.
    CDefinitionNode& RequireNode(int32_t tree, const std::string& key, int32_t nodeType = 0,
                                 int32_t sectionType = 0) const;
    std::shared_ptr<CFieldNode> RequireField(int32_t tree, const std::string& fieldGroupKey,
                                             const std::string& fieldKey) const;
    std::shared_ptr<CDatasetDefinition> RequireDataset(const std::shared_ptr<IServerObject>& report) const;
    // A removal's undo.
    void PutBack(std::size_t removal);
    // The undo of an appended dataset, and of a dataset taken out.
    void TakeOutAppended(std::size_t held);
    void PutBackDataset(std::size_t held);
    // Holds a new dataset record for the change about to be kept; answers its place.
    std::size_t HoldDataset(std::shared_ptr<CDatasetDefinition> entry, std::size_t index, int32_t oldDefault);
    // Changes a template node's template.
    void ChangeTemplate(int32_t tree, const std::string& key, const std::function<void(TemplateState&)>& edit);
    // A new template node at the end of a container, made with the template; answers its key.
    std::string AddTemplateNode(int32_t tree, const std::string& containerKey,
                                const std::shared_ptr<CTemplate>& templateObject, TemplateState state);
    void SetFormatAt(int32_t tree, const std::string& key, int32_t index,
                     const std::shared_ptr<IServerObject>& format);
    std::shared_ptr<CTemplate> NewTemplate() const;
    // The template a new template node asked to show `given` holds: `given` itself, or a copy.
    std::shared_ptr<CTemplate> OwnTemplateFor(const std::shared_ptr<CTemplate>& given) const;
    CFormatFactory& Formats() const;

    std::shared_ptr<CDocumentDefinition> definition_;
    std::vector<Undo> applied_;  // the undo of each change told since the last Commit or Cancel
    std::vector<HeldRemoval> removals_;
    std::vector<HeldDataset> datasets_;
    // The place of the first change held: every change told before it was committed or dropped.
    std::size_t firstHeld_ = 0;
    bool takingBack_ = false;  // while Cancel or RollBack runs undos
    uint64_t era_;  // changes at each mark, commit and take-back: see InPlaceWrites
};

}  // namespace rw::server
