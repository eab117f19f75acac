#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/server/CFormatObject.h"
#include "platform/server/InlineKey.h"
#include "platform/server/NodeExtras.h"
#include "platform/server/NodeFormats.h"
#include "platform/server/OrderedChildren.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw::server {

// A node of a definition tree. One class answers every node face; the faces that belong to one
// node type only (the units of a section, the fields of a field group) fail with NotSupported on
// the others. The definition that owns the node links and unlinks it (CDocumentDefinition).
class CDefinitionNode final : public IDefinitionNode,
                        public IControlContainerNode,
                        public ISectionNode,
                        public ISectionNodeList,
                        public IGroupByNode,
                        public ISortListOwner,
                        public IThresholdsOwner,
                        public IThresholdSetOwner,
                        public ITemplateNode,
                        public IControlNodeControls,
                        public ITemplateControlDefinitions,
                        public ITemplateNodeView,
                        public ITemplateHolder,
                        public IPanelStackNode,
                        public OrderedSlot,
                        public std::enable_shared_from_this<CDefinitionNode> {
public:
    CDefinitionNode(std::string_view key, int32_t nodeType, int32_t subtype);

    std::string NodeKey() const override { return key_.Text(); }
    // The key itself, which never changes: indexes view it.
    std::string_view OwnKey() const { return key_.View(); }
    int32_t NodeType() const override { return nodeType_; }
    std::shared_ptr<IDefinitionNode> Parent() const override { return parent_.lock(); }
    std::shared_ptr<IDefinitionNode> FirstChild() const override;
    std::shared_ptr<IDefinitionNode> NextSibling() const override;
    int32_t ChildCount() const override { return static_cast<int32_t>(children_.Size()); }
    std::shared_ptr<IDefinitionNode> Child(int32_t position) const override;
    std::shared_ptr<IFormatObject> Format() const override { return FormatByIndex(1); }
    void SetFormat(const std::shared_ptr<IFormatObject>& format) override;
    UnknownPtr Definition() override;
    std::string Name() const override { return Held().name; }

    std::shared_ptr<IFormatObject> FormatByIndex(int32_t index) const override;
    void SetFormatByIndex(int32_t index, const std::shared_ptr<IFormatObject>& format) override;

    int32_t SectionType() const override;
    int32_t PageByStyle() const override { return Held().pageByStyle; }
    std::shared_ptr<IGroupByUnitList> Units() override { return UnitList(); }
    std::shared_ptr<IGroupByUnitList> GroupByUnits() override { return UnitList(); }
    std::shared_ptr<ISortList> Sorts() override { return SortList(); }
    std::shared_ptr<IFieldNodeList> FieldNodes() override { return FieldList(); }
    std::shared_ptr<IControlList> ControlList() override;
    // Any node keeps a list; the library uses the content tree's root's as its pool.
    std::shared_ptr<IThresholdSetList> ThresholdSets() override { return Extras().thresholds.Get(); }
    void SetThresholdSets(const std::shared_ptr<IThresholdSetList>& list) override { Extras().thresholds.Set(list); }
    // The template set on the node, else the template the node holds as its content.
    std::shared_ptr<IServerObject> Template() override;
    // The template set as the link, else the node's own template while its origin is linked (a
    // linked template keeps its link, the data source, itself).
    std::shared_ptr<IServerObject> GetLinkedTemplate(const UnknownPtr& documentInstance) override;
    void SetTemplate(std::shared_ptr<IServerObject> object) override;
    void SetLinkedTemplate(std::shared_ptr<IServerObject> object);
    int32_t ControlCount() override;
    std::shared_ptr<ISelectorDefinition> ControlItem(int32_t position) override;
    int32_t ControlDefinitionCount() override;
    std::shared_ptr<ITemplateControlDefinition> ControlDefinition(int32_t position) override;
    void ClearControls() override;
    std::shared_ptr<IServerObject> TemplateDataSource() override;
    int32_t TemplateViewMode() override;
    bool TemplateLinked() override;
    std::shared_ptr<ITemplateHolder> TemplateHolder() override;
    // The template's state is kept by the template itself; nothing to bring up to date.
    void Synchronize() override {}

    // A panel stack's current panel node ("CurrentNode"); empty for none.
    std::string CurrentNodeKey() const override { return Held().currentNodeKey; }
    void SetCurrentNodeKey(const std::string& key) override;

    int32_t Subtype() const { return subtype_; }
    void SetName(std::string name);
    void SetPageByStyle(int32_t style);
    // The element a group-by level shows; empty for none.
    const std::string& CurrentElement() const { return Held().currentElement; }
    void SetCurrentElement(std::string element);
    const UnknownPtr& Content() const { return Held().content; }
    void SetContent(UnknownPtr content);
    // The tree the node lies in; 0 while it is in none.
    int32_t Tree() const { return tree_; }
    void SetTree(int32_t tree) { tree_ = tree; }

    const OrderedChildren<CDefinitionNode>& Children() const { return children_; }
    std::shared_ptr<CDefinitionNode> OwnParent() const { return parent_.lock(); }
    // The node's 0-based index among its parent's children; nothing for a root.
    std::optional<std::size_t> Index() const;
    void InsertChild(std::size_t index, const std::shared_ptr<CDefinitionNode>& child);
    void RemoveChild(std::size_t index);
    // Whether `child` is one of this node's children.
    bool HasChild(const CDefinitionNode& child) const { return children_.Contains(child); }
    // Takes out one of this node's children and answers the index it had; fails with
    // std::out_of_range when it is none of them. The caller keeps the child alive.
    std::size_t RemoveChild(const CDefinitionNode& child);
    // The same, handing over the list's own reference to the child, so that a caller keeping the
    // child takes no reference of its own.
    std::shared_ptr<CDefinitionNode> TakeChild(const CDefinitionNode& child, std::size_t& index);
    // True when `node` is this node or lies below it.
    bool Contains(const CDefinitionNode& node) const;

    const NodeFormats& Formats() const { return formats_; }
    void SetOwnFormat(int32_t index, std::shared_ptr<CFormatObject> format);
    // Made on first use; fail with NotSupported on a node of another type.
    std::shared_ptr<CGroupByUnitList> UnitList();
    std::shared_ptr<CFieldNodeList> FieldList();
    std::shared_ptr<CSortList> SortList();
    std::shared_ptr<CControlList> Controls();
    // What has been made so far (null when nothing), for the server's store.
    const std::shared_ptr<CGroupByUnitList>& ExistingUnits() const { return Held().units; }
    const std::shared_ptr<CFieldNodeList>& ExistingFields() const { return Held().fields; }
    const std::shared_ptr<CSortList>& ExistingSorts() const { return Held().sorts; }
    const std::shared_ptr<CControlList>& ExistingControls() const { return Held().controls; }

private:
    // The extras made so far, else a block that holds nothing (what an unset member answers).
    const NodeExtras& Held() const;
    // The extras, made on first use.
    NodeExtras& Extras();
    // Whether setting a member to `unset` can skip making the extras (it already answers that).
    bool Keeps(bool unset) const { return !extras_ && unset; }

    // What a lookup by key and a removal read lies side by side after the order slot.
    InlineKey key_;
    int32_t nodeType_;
    int32_t subtype_;
    int32_t tree_ = 0;
    std::weak_ptr<CDefinitionNode> parent_;
    OrderedChildren<CDefinitionNode> children_;
    std::unique_ptr<NodeExtras> extras_;
    // In the node, not among the extras: every subsection the library makes or loads has a
    // format, and a node that needed its extras for it would be two blocks to reach and let go.
    NodeFormats formats_;
};

}  // namespace rw::server
