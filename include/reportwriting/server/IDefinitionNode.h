#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IThresholds.h"

namespace rw {

class IDefinitionNode;

// A node of one of the three trees of a document definition. Every node answers all the node
// faces below; a face that does not fit the node's type fails with NotSupported where it says so.
class IDefinitionTreeNode : public virtual IUnknown {
public:
    // Unique within the definition, whatever the tree.
    virtual std::string NodeKey() const = 0;
    // 1 section, 3 template, 4 field group, 6 control node.
    virtual int32_t NodeType() const = 0;
    // Null for the root of a tree and for a node no longer in its definition.
    virtual std::shared_ptr<IDefinitionNode> Parent() const = 0;
    virtual std::shared_ptr<IDefinitionNode> FirstChild() const = 0;
    // Null after the last child, for a root, and for a node no longer in its definition.
    virtual std::shared_ptr<IDefinitionNode> NextSibling() const = 0;
    virtual int32_t ChildCount() const = 0;
    // The child at a 1-based position; fails with BadIndex outside 1..ChildCount.
    virtual std::shared_ptr<IDefinitionNode> Child(int32_t position) const = 0;
    // The node's own format object (index 1); null until one is set.
    virtual std::shared_ptr<IFormatObject> Format() const = 0;
    // Null removes it; fails with NoInterface for a format object that is not the server's own.
    virtual void SetFormat(const std::shared_ptr<IFormatObject>& format) = 0;
    // What the node holds: the template of a template node, the node itself for every other
    // node (it answers SectionType and GroupByUnits).
    virtual UnknownPtr Definition() = 0;
    virtual std::string Name() const = 0;
};

class IDefinitionNode : public virtual IDefinitionTreeNode {};

// A panel stack's node: which of its panel nodes the stack shows.
class IPanelStackNode : public virtual IUnknown {
public:
    // The key of the current panel's node; empty when the node names none.
    virtual std::string CurrentNodeKey() const = 0;
    // Names the panel node the stack shows; the key is taken as it is.
    virtual void SetCurrentNodeKey(const std::string& key) = 0;
};

// Numbered format objects: 1 the node's own format, 2 a title format.
class IControlContainerNode : public virtual IUnknown {
public:
    // Null until one is set; fails with BadIndex for an index below 1.
    virtual std::shared_ptr<IFormatObject> FormatByIndex(int32_t index) const = 0;
    virtual void SetFormatByIndex(int32_t index, const std::shared_ptr<IFormatObject>& format) = 0;
};

// One object a group-by level groups by.
class IGroupByUnit : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Object() const = 0;
    // 2 for the unit that groups by the metrics.
    virtual int32_t GroupByUnitType() const = 0;
};

// One entry of a sort list: what is sorted (by sort type: 2 attribute form, 3 attribute,
// 4 metric, 10 consolidation, 11 custom group) and in which direction.
class ISortSource : public virtual IUnknown {
public:
    virtual int32_t SortType() const = 0;
    virtual void SetSortType(int32_t sortType) = 0;
    // True for ascending.
    virtual bool Direction() const = 0;
    virtual void SetDirection(bool ascending) = 0;
    virtual std::shared_ptr<IServerObject> Attribute() const = 0;
    virtual void SetAttribute(const std::shared_ptr<IServerObject>& attribute) = 0;
    virtual std::shared_ptr<ISortCriterion> Form() const = 0;
    virtual void SetForm(const std::shared_ptr<ISortCriterion>& form) = 0;
    virtual std::shared_ptr<IServerObject> Metric() const = 0;
    virtual void SetMetric(const std::shared_ptr<IServerObject>& metric) = 0;
    virtual std::shared_ptr<IServerObject> Consolidation() const = 0;
    virtual void SetConsolidation(const std::shared_ptr<IServerObject>& consolidation) = 0;
    virtual std::shared_ptr<IServerObject> CustomGroup() const = 0;
    virtual void SetCustomGroup(const std::shared_ptr<IServerObject>& customGroup) = 0;
};

class ISortEntry : public virtual IUnknown {
public:
    virtual int32_t CriterionNumber() const = 0;
    virtual void SetCriterionNumber(int32_t number) = 0;
};

class ISortEntry2 : public virtual IUnknown {
public:
    virtual int32_t ParentPosition() const = 0;
    virtual void SetParentPosition(int32_t position) = 0;
};

// An ordered list of sort entries. Every entry answers ISortSource, ISortEntry and ISortEntry2.
class ISortList : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    // Fails with BadIndex outside 1..Count.
    virtual std::shared_ptr<ISortSource> Item(int32_t position) const = 0;
    virtual void Clear() = 0;
    // Appends a new entry of that sort type.
    virtual std::shared_ptr<ISortSource> Add(int32_t sortType, int32_t reserved) = 0;
};

// The units of a group-by level, with the sort list that orders its groups.
class IGroupByUnitList : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    // Fails with BadIndex outside 1..Count.
    virtual std::shared_ptr<IGroupByUnit> Item(int32_t position) const = 0;
    virtual std::shared_ptr<ISortList> Sorts() = 0;
};

// The controls kept on a control node or a template node.
class IControlList : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    virtual void Clear() = 0;
};

// The template face of a node.
class ITemplateNode : public virtual IUnknown {
public:
    // The controls the template keeps; null while it keeps none. Fails with NotSupported on a
    // node that is not a template node.
    virtual std::shared_ptr<IControlList> ControlList() = 0;
    // The template object the node keeps; null while it keeps none.
    virtual std::shared_ptr<IServerObject> Template() = 0;
    // Makes `object` the template the node keeps.
    virtual void SetTemplate(std::shared_ptr<IServerObject> object) = 0;
    // The template the node links to in that document instance; null while it links none. Fails
    // with InvalidArgument without an instance.
    virtual std::shared_ptr<IServerObject> GetLinkedTemplate(const UnknownPtr& documentInstance) = 0;
};

// The section face of a node.
class ISectionNode : public virtual IUnknown {
public:
    // The server section type of a section node; 0 for every other node.
    virtual int32_t SectionType() const = 0;
    virtual int32_t PageByStyle() const = 0;
};

class IGroupByNode : public virtual IUnknown {
public:
    virtual std::shared_ptr<IGroupByUnitList> GroupByUnits() = 0;
};

class ISectionNodeList : public virtual IUnknown {
public:
    virtual int32_t SectionType() const = 0;
    virtual std::shared_ptr<IGroupByUnitList> Units() = 0;
};

// A node that keeps a sort list of its own (the field group of a detail strip keeps the detail
// sorts).
class ISortListOwner : public virtual IUnknown {
public:
    virtual std::shared_ptr<ISortList> Sorts() = 0;
};

// A node or field that carries a format object.
class IFormatOwnerNode : public virtual IUnknown {
public:
    virtual std::shared_ptr<IFormatObject> Format() const = 0;
    virtual void SetFormat(const std::shared_ptr<IFormatObject>& format) = 0;
};

// A field of a field group. It also answers IFormatOwnerNode.
class IFieldNode : public virtual IUnknown {
public:
    virtual std::string Key() const = 0;
    // 1 shape, 2 image, 7 line, 3 (or anything else) text.
    virtual int32_t ControlType() const = 0;
    virtual std::string Name() const = 0;
    // The field's content: the text of a text field, the image source of an image field. Both
    // members answer the same stored value.
    virtual std::string Text() const = 0;
    virtual std::string ImageSource() const = 0;
};

// The fields of a field group, in definition order, keyed by field key.
class IFieldNodeList : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    // A number is a 1-based position, a text a field key; fails with BadIndex when there is none.
    virtual std::shared_ptr<IFieldNode> Item(const Variant& index) const = 0;
    // The threshold sets of the field of `key` when it has one or more; null when the list holds
    // no such field or the field has none. Makes no list, and fails on nothing: a walk over every
    // field asks it of fields that mostly have none.
    virtual std::shared_ptr<IThresholdSetList> ThresholdSetsOf(std::string_view key) const = 0;
};

class IThresholdsOwner : public virtual IUnknown {
public:
    // Fails with NotSupported on a node that is not a field group.
    virtual std::shared_ptr<IFieldNodeList> FieldNodes() = 0;
};

}  // namespace rw
