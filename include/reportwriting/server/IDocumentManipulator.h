#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// Changes a document instance. Each change reaches the definition when it is told, so that what
// is read of the definition afterwards shows it, and a later change may name a node, field or
// control that an earlier one made; the manipulator keeps how to take each back. Commit makes the
// changes told since the last Commit or Cancel final; Cancel takes them all back, the last first,
// and leaves the definition as it was before them. Each member checks its arguments and fails
// with nothing changed (ElementNotFound for a key the tree does not hold, InvalidArgument for
// other bad arguments, a node of the wrong kind included).
class IDocumentManipulator : public virtual IUnknown {
public:
    // Makes the changes told final. When it fails, they stay as they are, in the definition and
    // held, for another Commit or a Cancel.
    virtual void Commit() = 0;
    // Takes back every change told since the last Commit or Cancel.
    virtual void Cancel() = 0;
    // A new node under the parent: position 0 appends, p >= 1 makes it the p-th child (appended
    // when p is past the end). Answers the new node's key. `content` is the template of a
    // template node.
    virtual std::string AddNode(int32_t treeType, int32_t nodeType, int32_t subtype,
                                const std::string& parentKey, int32_t position, int32_t reserved,
                                const UnknownPtr& content) = 0;
    // Removes the node with everything below it; a root cannot be removed.
    virtual void RemoveNode(int32_t treeType, const std::string& key) = 0;
    // Moves a node under another parent of the same tree (or among its siblings); positions as
    // for AddNode, counted after the node has left its old place.
    virtual void MoveNode(int32_t treeType, const std::string& key, const std::string& parentKey,
                          int32_t position) = 0;
    virtual void EditField(int32_t treeType, const std::string& fieldGroupKey,
                           const std::string& fieldKey, int32_t controlType, const Variant& value,
                           const std::string& name) = 0;
    virtual void FormatField(int32_t treeType, const std::string& fieldGroupKey,
                             const std::string& fieldKey,
                             const std::shared_ptr<IServerObject>& format) = 0;
    virtual void FormatNode(int32_t treeType, const std::string& key,
                            const std::shared_ptr<IServerObject>& format) = 0;
    virtual void RemoveField(int32_t treeType, const std::string& fieldGroupKey,
                             const std::string& fieldKey) = 0;
    // A new group-by level (section type 6, with a group header and a group footer) grouping by
    // the listed objects, placed at depth position - 1 of the chain: it wraps the level standing
    // there (2 the outermost), or the body when the position is below 2 or past the last level.
    // The chain is that of the layout node `layoutKey`; an empty key names the content tree's
    // only layout, or its first layout once the content is split into layouts. Answers the new
    // node. An empty list fails.
    virtual std::shared_ptr<IDefinitionNode> InsertGroupBy(
        int32_t treeType, const std::shared_ptr<IServerObjectList>& units, int32_t reserved,
        int32_t position, const std::string& layoutKey) = 0;
    // Takes the level out of its layout's chain and places it as InsertGroupBy places a level,
    // the position counted without it.
    virtual void MoveGroupBy(int32_t treeType, const std::string& key, int32_t position) = 0;
    // Takes the level out: its header and footer go with it, what it wrapped takes its place.
    virtual void RemoveGroupBy(int32_t treeType, const std::string& key) = 0;
    // Makes the dataset of that report the definition's default; a report that is not one of
    // its datasets fails.
    virtual void SetDefaultDataset(const std::shared_ptr<IServerObject>& report) = 0;
    // Adds the report (type 3) as a dataset; a report that already is one fails.
    virtual void AddDataset(const std::shared_ptr<IServerObject>& report, int32_t reserved) = 0;
    // Removes the report's dataset with its derived metrics; no default remains when it was it.
    virtual void RemoveDataset(const std::shared_ptr<IServerObject>& report) = 0;
    // Adds the metric of a template unit, under that name, to the template of a template node.
    virtual void AddDerivedMetricsToTemplate(int32_t treeType, const std::string& templateKey,
                                             const std::shared_ptr<ITemplateUnit>& unit,
                                             int32_t reserved1, const std::string& name,
                                             int32_t reserved2) = 0;
    // A copy of the template node (formats and template included, under new keys) at the end of
    // the container.
    virtual void CopyTemplate(int32_t sourceTreeType, const std::string& sourceKey,
                              int32_t targetTreeType, const std::string& containerKey,
                              const Variant& reserved1, int32_t reserved2) = 0;
    // Gives the template node's template (`templateObject`: the one the node shows, own or
    // linked) that data source; a null data source leaves it without one.
    virtual void EditDataSource(int32_t treeType, const std::string& templateKey,
                                const std::shared_ptr<IServerObject>& templateObject,
                                const std::shared_ptr<IServerObject>& dataSource) = 0;
    virtual void SetGridDisplayMode(int32_t treeType, const std::string& templateKey,
                                    int32_t displayMode) = 0;
};

class IDocumentManipulator2 : public virtual IDocumentManipulator {
public:
    // A new field at the end of a field group; answers its key. The value is the field's
    // content (the text of a text field).
    virtual std::string AddField(int32_t treeType, const std::string& fieldGroupKey,
                                 int32_t controlType, const Variant& value, int32_t reserved1,
                                 int32_t reserved2, int32_t reserved3) = 0;
    // Hides (or shows again) the thresholds of the whole document.
    virtual void HideThresholds(int32_t reserved, bool hide) = 0;
    // Makes the element the current element of a group-by level. `unitIndex` is the 1-based
    // unit of the level (a position outside the units fails); `elementKind` is passed on.
    virtual void SetCurrentGroupByElement(int32_t treeType, const std::string& key,
                                          const Variant& unitIndex, int32_t elementKind,
                                          const std::string& element) = 0;
    virtual void SetPageByStyle(int32_t treeType, const std::string& key, int32_t style) = 0;
    // A new template node at the end of the container whose template copies the source's data.
    virtual void AddTemplateNodeFromDataset(int32_t treeType, const std::string& containerKey,
                                            const Variant& reserved1, int32_t reserved2,
                                            const UnknownPtr& templateObject,
                                            const std::shared_ptr<IServerObject>& source) = 0;
    // A new derived metric (a metric object, type 4, found by its ID) of the report's dataset.
    virtual void AddDerivedMetric(const std::shared_ptr<IServerObject>& dataset,
                                  const Variant& formula, const std::string& name,
                                  int32_t summary) = 0;
    // A metric that is not one of the dataset's derived metrics fails.
    virtual void UpdateDerivedMetric(const std::shared_ptr<IServerObject>& dataset,
                                     const std::shared_ptr<IServerObject>& metric,
                                     const Variant& formula, const std::string& name) = 0;
    // The metric (an object or a template unit of it) leaves the dataset and the repository.
    virtual void RemoveDerivedMetric(const std::shared_ptr<IServerObject>& dataset,
                                     Variant& metric) = 0;
};

class IDocumentManipulator3 : public virtual IDocumentManipulator2 {
public:
    virtual void SetViewFilter(int32_t treeType, const std::string& templateKey,
                               const std::shared_ptr<IServerObject>& filter, int32_t reserved) = 0;
};

class IDocumentManipulator4 : public virtual IDocumentManipulator3 {
public:
    // Appends a control (kind 1-3) to a control node and answers its key: the given key when it
    // is not empty, else a new one; a key the definition already has fails.
    virtual std::string AddControl(int32_t treeType, const std::string& controlNodeKey,
                                   int32_t kind, int32_t index,
                                   const std::shared_ptr<IServerObject>& target,
                                   const Variant& value, const std::string& controlKey,
                                   const std::string& name, int32_t reserved) = 0;
    // Wraps the control node in a new control group-by section (section type 15) grouping by
    // the target (kind 1; no unit without a target) or by the metrics (kind 2). Answers the new
    // section node.
    virtual UnknownPtr AddControlGroupBySection(int32_t treeType, const std::string& controlNodeKey,
                                                int32_t kind,
                                                const std::shared_ptr<IServerObject>& target,
                                                int32_t reserved) = 0;
    // Sets the format of the control at a 1-based position of the node (`part` 1 only).
    virtual void FormatControl(int32_t treeType, const std::string& controlNodeKey,
                               const Variant& controlIndex, int32_t part,
                               const std::shared_ptr<IServerObject>& format) = 0;
    virtual void RemoveControl(int32_t treeType, const std::string& controlNodeKey,
                               const Variant& controlKey) = 0;
    // Takes a control group-by section out; what it wrapped takes its place.
    virtual void RemoveControlGroupBySection(int32_t treeType, const std::string& key) = 0;
    // Fills the node's template from a report of this server: its data source, the mode, and a
    // unit per working-set object that makes one. Fails with NoInterface for another object.
    virtual void PopulateTemplateNodeFromDataset(int32_t treeType, const std::string& templateKey,
                                                 int32_t mode,
                                                 const std::shared_ptr<IServerObject>& dataSource) = 0;
    // Sets the format of a template node's part: 1 the template, 2 its title.
    virtual void FormatTemplate(int32_t treeType, const std::string& templateKey, int32_t part,
                                const std::shared_ptr<IServerObject>& format) = 0;
    // Appends the object as a unit of a group-by level.
    virtual void AddGroupByUnit(int32_t treeType, const std::string& key,
                                const std::shared_ptr<IServerObject>& object) = 0;
};

// The selector controls of a control node. The object that answers IDocumentManipulator4 answers
// this too; another server's may not (a caller then fails with NotSupported).
class ISelectorControlManipulator : public virtual IUnknown {
public:
    // Appends a selector control to the control node and answers its new key: `action` 1 (group
    // its targets by the unit), 2 (group them without a unit) or 3 (switch the panel stack that is
    // its one target); `unit` null without one; `targetKeys` the targets' node keys in order.
    virtual std::string AddSelectorControl(int32_t treeType, const std::string& controlNodeKey, int32_t action,
                                           bool multiselect, const std::shared_ptr<IServerObject>& unit,
                                           const std::vector<std::string>& targetKeys, const std::string& text) = 0;
};

// The members of a manipulator that a caller reaches by name. The object that answers
// IDocumentManipulator4 answers this too; another server's may not (a caller then fails with
// NotSupported).
class IDocumentManipulatorDispatch : public virtual IUnknown {
public:
    // A new layout among the content tree's layouts: 0 appends it, 1 makes it the first, and
    // p >= 2 puts it just before the layout that stands at p once it is added (it becomes the
    // (p - 1)-th). A content tree not yet split into layouts first becomes its first layout.
    // Answers the new node.
    virtual std::shared_ptr<IDefinitionNode> AddLayout(int32_t position) = 0;
    // Copies the layouts of another definition, and the datasets this one lacks, among the
    // layouts: 0 appends them, p >= 1 puts them, in their order, just before the layout now at p.
    virtual void ImportDocument(const std::shared_ptr<IServerObject>& source, int32_t position) = 0;
    // A new template node at the end of the container, linked to the source. `source` may be
    // replaced by the object the template links to.
    virtual void AddLinkTemplateNodeToDataset(int32_t treeType, const std::string& containerKey,
                                              const Variant& reserved1, const Variant& reserved2,
                                              std::shared_ptr<IServerObject>& source) = 0;
    // 1 the template is the node's own, 2 it is linked to its data source.
    virtual void ChangeTemplateNodeOrigin(int32_t treeType, const std::string& templateKey,
                                          int32_t origin) = 0;
};

// Takes back the last changes a manipulator holds: those told since a mark. A caller whose step fails
// part-way while a batch is open takes back what the step told, so that the batch holds only what
// the steps that stood told. The object that answers IDocumentManipulator4 answers this too;
// another server's may not (a caller then takes back what it made with changes of its own).
class IManipulatorMarks : public virtual IUnknown {
public:
    // The place of the next change to be told. Places only grow over the manipulator's life, across
    // commits and cancels.
    virtual std::size_t Mark() = 0;
    // Takes back every change told at or after the place, the last first; nothing when the place
    // was reached before the last Commit or Cancel (those changes are final or gone already) or
    // lies ahead.
    virtual void RollBack(std::size_t place) = 0;
};

class IManipulableInstance;

// Hands out manipulators bound to a document instance.
class IManipulatorFactory : public virtual IUnknown {
public:
    // Fails with NoInterface for an instance that is not the server's own.
    virtual std::shared_ptr<IDocumentManipulator4> CreateManipulator(
        const std::shared_ptr<IManipulableInstance>& instance, int32_t mode,
        const std::shared_ptr<IFolder>& folder) = 0;
};

}  // namespace rw
