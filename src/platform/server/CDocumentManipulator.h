#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CTemplate.h"
#include "platform/server/DefinitionEdits.h"
#include "platform/server/InlineKey.h"
#include "reportwriting/server/IDocumentManipulator.h"

namespace rw::server {

class CFormatFactory;

// Holds the changes it is told as steps and applies them to the definition on Commit. Each step
// answers how to take itself back, so a commit that fails part-way leaves the definition as it
// was. Keys of new nodes, fields and controls are issued when the change is told, so later
// changes of the same batch can name them. Every step finds what it changes by key in constant
// time; a commit copies nothing of the definition. A rollback drops the last changes told, the
// keys they made known and what they held, at a cost of what it drops.
class CDocumentManipulator : public IDocumentManipulator4,
                             public IDocumentManipulatorDispatch,
                             public ISelectorControlManipulator,
                             public IManipulatorMarks {
public:
    explicit CDocumentManipulator(std::shared_ptr<CDocumentDefinition> definition);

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

    std::size_t Mark() override { return firstHeld_ + PendingCount(); }
    void RollBack(std::size_t place) override;

    // The number of changes held and not yet committed.
    std::size_t PendingCount() const { return steps_.size() + lateSteps_.size(); }

private:
    // A held change.
    struct Step {
        template <class Apply>
        Step(Apply apply) : apply(std::move(apply)) {}  // NOLINT: every held change converts
        std::function<Undo()> apply;
    };
    // A held removal: what it names, told with the change, and what its commit took out, which
    // its undo puts back and the commit's end lets go. The removal's step and undo name it by its
    // place, which std::function holds without an allocation, and the key lies inside it: a batch
    // of thousands of removals allocates and frees nothing of its own per removal. The key is
    // hashed once, when the change is told: the commit finds the node and takes the key out of the
    // index with that hash.
    struct HeldRemoval {
        HeldRemoval(std::string_view key, int32_t tree, std::size_t step)
            : key(key), tree(tree), keyHash(CDocumentDefinition::NodeKeyHash(key)), step(step) {}
        InlineKey key;
        int32_t tree;
        std::size_t keyHash;
        std::size_t step;  // the held change's index among the held changes
        std::shared_ptr<CDefinitionNode> node;  // what the commit took out, until it ends
        std::shared_ptr<CDefinitionNode> parent;
        std::size_t index = 0;
        // The templates of the template nodes it took out, retired from the repository.
        std::vector<std::shared_ptr<CServerObject>> templates;
    };
    // A dataset a held change appends: the report, with the server object it is when its class
    // is exactly the server's report (so that its ID can be asked for ahead), until the commit
    // makes the entry; then the entry, which takes the report over, and its report ID's hash in
    // the dataset list. Nothing while the entry is in the list.
    struct PendingDataset {
        std::shared_ptr<IServerObject> report;
        const CServerObject* own = nullptr;
        std::shared_ptr<CDatasetDefinition> entry;
        std::size_t reportHash = 0;
        std::size_t step = 0;
    };
    // A held dataset removal: the report it names (with the server object it is when its class
    // is exactly the server's report, whose ID the commit finds the entry by without a copy),
    // and what its commit took out, with its place and the default before, which its undo puts
    // back and the commit's end lets go. Named by place, as a held addition is.
    struct HeldDatasetRemoval {
        std::shared_ptr<IServerObject> report;
        const CServerObject* own = nullptr;
        std::shared_ptr<CDatasetDefinition> entry;
        std::size_t index = 0;
        int32_t oldDefault = 0;
        std::size_t step = 0;
    };
    struct PendingNode {
        int32_t tree;
        int32_t nodeType;
        int32_t sectionType;
        const CDefinitionNode* live = nullptr;  // the definition's node; null for a held one
    };
    // A key a held change made known (a node, field or control it adds), so that a rollback of the
    // change forgets it. The key lies in its map's entry, which stays where it is until erased.
    enum class KeyKind : uint8_t { Node, Field, Control };
    struct KnownKey {
        std::size_t step;
        KeyKind kind;
        const std::string* key;
    };

    // Fails while a commit runs its steps (Commit and Cancel from host code a step calls).
    void RefuseWhileCommitting() const;
    // Holds a told change's step; while a commit runs, in lateSteps_.
    void Hold(Step&& step) {
        if (committing_ || !lateSteps_.empty()) [[unlikely]] {
            HoldAside(std::move(step));
            return;
        }
        steps_.push_back(std::move(step));
    }
    void HoldAside(Step&& step);
    // Applies the steps from `first` to the end, each step's undo appended to `applied`.
    void RunSteps(std::size_t first, std::vector<Undo>& applied);
    // Moves the steps told while a commit ran to the end of the step list; false when none.
    bool JoinLateSteps();
    // Runs every applied step's undo, the last first; an undo that fails does not stop the rest.
    static void TakeBack(std::vector<Undo>& applied);
    // The held lists, taken out whole before what they hold is let go of: a destructor that runs
    // then (a report or node only a held change still held) may run host code that tells a new
    // change, which lands in the manipulator's emptied lists, held for the next commit, instead
    // of in a list being cleared or in one about to be.
    struct HeldLists {
        std::vector<Step> steps;
        std::vector<Step> lateSteps;
        std::vector<HeldRemoval> removals;
        std::vector<PendingDataset> pendingDatasets;
        std::vector<HeldDatasetRemoval> datasetRemovals;
        std::unordered_map<std::string, PendingNode> pendingNodes;
        std::unordered_map<std::string, std::string> pendingFields;
        std::unordered_map<std::string, std::string> pendingControls;
    };
    HeldLists TakeHeld();
    // Empties the lists taken out; each gives its room back to the manipulator's own when nothing
    // new was told into that one, so a batch of thousands of changes asks for its blocks once,
    // not once per commit.
    void KeepRoom(HeldLists& taken);
    // What the key names in the tree, a node a held change adds included; fails when nothing.
    PendingNode Describe(int32_t tree, const std::string& key) const;
    // Call-time checks: the key names a node of the tree (or one a held change adds), of the
    // node type and section type when they are given. Answers what it found.
    PendingNode RequireNode(int32_t tree, const std::string& key, int32_t nodeType = 0,
                            int32_t sectionType = 0) const;
    // Drops the undo of every applied step and lets go of what the removals took out, the last
    // first (its node is the likeliest still in the caches). Dropping an undo fires no event and
    // calls no registry, but it may let go of the last hold on a host object (a removed field's
    // value, a replaced format), so it runs only once the held lists are taken out.
    static void Release(std::vector<Undo>& applied, std::vector<HeldRemoval>& removals);
    // A held removal's step and its undo.
    Undo TakeOut(std::size_t removal);
    void PutBack(std::size_t removal);
    void RequireField(int32_t tree, const std::string& fieldGroupKey, const std::string& fieldKey) const;
    void RequireControl(int32_t tree, const std::string& controlNodeKey, const std::string& controlKey) const;
    // Keeps the keys of nodes built for a held change, so later changes can name them.
    void HoldNodes(int32_t tree, const CDefinitionNode& top);
    // Notes the key the next held change makes known, when its map's entry is new.
    template <class Entry>
    void Known(KeyKind kind, const std::pair<Entry, bool>& inserted) {
        if (inserted.second) knownKeys_.push_back({PendingCount(), kind, &inserted.first->first});
    }
    // Forgets the keys the held changes from `step` on made known.
    void ForgetKnown(std::size_t step);
    // Commit-time lookups.
    std::shared_ptr<CDefinitionNode> LiveNode(int32_t tree, const std::string& key) const;
    std::shared_ptr<CFieldNode> LiveField(int32_t tree, const std::string& fieldGroupKey,
                                          const std::string& fieldKey) const;
    std::shared_ptr<CDatasetDefinition> LiveDataset(const std::shared_ptr<IServerObject>& report) const;
    // Applies the held dataset addition `at`, the entry taken from pendingDatasets_.
    Undo AppendDataset(std::size_t at);
    // Makes the entry of held addition `at` unless it is made.
    void MakeEntry(std::size_t at);
    // A held dataset removal's step and its undo.
    Undo TakeOutDataset(std::size_t at);
    void PutBackDataset(std::size_t at);
    // Where the report of held removal `at` is in the dataset list, if it is there.
    std::optional<std::size_t> HeldDatasetIndex(std::size_t at) const;
    // Holds a change of a template node's template.
    void ChangeTemplate(int32_t tree, const std::string& key, std::function<void(TemplateState&)> edit);
    // Holds a new template node at the end of a container, made with the template; answers its key.
    std::string AddTemplateNode(int32_t tree, const std::string& containerKey,
                                const std::shared_ptr<CTemplate>& templateObject, TemplateState state);
    void SetFormatAt(int32_t tree, const std::string& key, int32_t index,
                     const std::shared_ptr<IServerObject>& format);
    std::shared_ptr<CTemplate> NewTemplate() const;
    // The template a new template node asked to show `given` holds: `given` itself, or a copy.
    std::shared_ptr<CTemplate> OwnTemplateFor(const std::shared_ptr<CTemplate>& given) const;
    CFormatFactory& Formats() const;

    std::shared_ptr<CDocumentDefinition> definition_;
    std::vector<Step> steps_;
    // Changes told by host code while a commit runs its steps: they join the step list between
    // steps, so this commit makes them too, in the order told.
    std::vector<Step> lateSteps_;
    std::vector<HeldRemoval> removals_;
    std::vector<PendingDataset> pendingDatasets_;
    std::vector<HeldDatasetRemoval> datasetRemovals_;
    // The undo list of the last commit, empty, its room kept for the next: a batch of thousands
    // of steps would otherwise ask for one large block per commit (the steps' own list keeps its
    // room the same way).
    std::vector<Undo> spareUndos_;
    bool committing_ = false;  // while Commit runs the steps, which may run host code
    // The place of the first held change: every change told before it was committed or dropped.
    std::size_t firstHeld_ = 0;
    std::vector<KnownKey> knownKeys_;  // in the order told
    std::unordered_map<std::string, PendingNode> pendingNodes_;
    std::unordered_map<std::string, std::string> pendingFields_;    // field key -> field-group key
    std::unordered_map<std::string, std::string> pendingControls_;  // control key -> node key
};

}  // namespace rw::server
