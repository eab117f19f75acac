#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fields/IRWLastingField.h"
#include "fields/RWFieldKindTable.h"
#include "fields/panels/RWPanelSides.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWFieldContainerIterator;
class CRWFields;
class CRWPanels;
class CRWSection;

// A field that is itself a field container: a page of a panel stack, or a panel placed directly
// in a subsection or another panel. It owns its field collection; a panel of a stack answers the
// stack's place and size and ignores the geometry lets, so that its fields sit relative to the
// stack. A lasting object: the registry keeps one per panel record.
class CRWFieldPanel : public RWPanelFieldSide,
                      public RWPanelContainerSide,
                      public virtual IRWLastingField {
public:
    // Binds the panel to `row` of `table` (the panel list's or the holding collection's). Status 3
    // with `errorInfo` when the binding fails. Makes no field collection: Load does.
    void Construct(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table, int32_t row,
                   ErrorInfoPtr& errorInfo, RWStatus& status);
    // Decides once whether the panel lies in a stack (its registry parent is a panel list); with
    // a node, takes its key and reads its formatting (the node's format, made when it has none),
    // its size too outside a stack; then makes and registers the panel's own field collection
    // with the fields of the node.
    // Status 3 with `errorInfo` at the first failing step; what earlier steps stored stays.
    // `fieldsID` names the collection (undo replay keeps it); empty takes a new ID.
    RWStatus Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo,
                  const std::string& fieldsID = std::string());
    // The collection ID a panel re-made from its "eF" element in load `mode` keeps: that of its
    // own "eFs" in undo replay (4), else none.
    static std::string KeptFieldsID(int32_t mode, const XMLDOMElement& element);
    // Writes the panel's formatting (its size too outside a stack) and its fields to its node.
    // Status 3 with `errorInfo` when the node cannot be found (a panel without one among them) or
    // a write fails.
    RWStatus Save(ErrorInfoPtr& errorInfo);
    // Re-creates the panel's fields from the first "eFs" below its "eF" element in load `mode`
    // (1-4); the masks are not used. An element without "eFs" holds no fields: status 1. Status 3
    // with `errorInfo` when the collection refuses.
    using CRWFieldKind::LoadFromXML;
    RWStatus LoadFromXML(int32_t mode, const XMLDOMElement& element, int32_t what, int32_t except,
                         ErrorInfoPtr& errorInfo);
    // 6 clears the contents only; any other ends the field collection (0 without touching the
    // registry) and lets go of the document, the binding and the owning list. The panel's own
    // registry node is its holder's to remove. Never raises.
    void Terminate(TerminateMode mode) override;
    // A walk over every field inside the panel, nested ones included. Status 3 with `errorInfo`.
    RWStatus GetFieldContainerIterator(std::shared_ptr<CRWFieldContainerIterator>& iterator,
                                       ErrorInfoPtr& errorInfo);
    // The back styles for property 3; nothing for any other id.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;
    // The panel's own collection; null before Load and after Terminate.
    std::shared_ptr<CRWFields> Fields() const { return fields_; }
    // The owning panel list; null for a panel that lies in no stack.
    std::shared_ptr<CRWPanels> OwningList() const { return owner_.lock(); }
    // The field at the 1-based place of the panel's stacking order. Raises 9 outside 1..count.
    std::shared_ptr<IRWField> ZOrderItem(int32_t index);
    // The section that holds the panel; null when there is none.
    std::shared_ptr<CRWSection> Section();
    // The panel's place in its subsection: a panel of a stack answers the stack's own place.
    void GetAbsolutePosition(double& left, double& top) override;

    // IRWObject
    bool IsFieldContainer() override { return true; }

    // IRWField: the members the stack decides.
    RWFieldType FieldType() override { return RWFieldType::Panel; }
    bool IsStackElement() override { return !owner_.expired(); }
    double Height() override;
    double Width() override;
    int32_t BorderBottomStyle() override;
    void SetLeft(double value) override;
    void SetTop(double value) override;
    void SetHeight(double value) override;
    void SetWidth(double value) override;
    void Move(double left, double top) override;
    void Resize(double width, double height) override;

    // IRWFieldContainer (Left and Top are the container side's 0.0).
    std::string ID() override { return CRWFieldKind::ID(); }
    std::string COMKey() override { return CRWFieldKind::COMKey(); }
    // The key of the panel's field-group node, found or made on first use and then kept; empty
    // when it cannot be had (reported).
    std::string COMFieldGroupKey() override;
    void ForgetFieldGroup() override { fieldGroupKey_.clear(); }
    std::string KeptFieldGroupKey() override { return fieldGroupKey_; }
    std::shared_ptr<IRWFields> FieldCollection() override;
    // The first child of type 4 of the panel's node; with `create` one is added when there is
    // none. Status 1 and `node` null when there is none and `create` is false; status 3 with
    // `errorInfo` when the panel has no node or a lookup or the addition fails.
    RWStatus GetVKBFieldGroupNode(bool create, std::shared_ptr<IDefinitionNode>& node,
                                  ErrorInfoPtr& errorInfo) override;
    std::shared_ptr<CRWSubsection> Subsection() override { return CRWFieldKind::Subsection(); }

protected:
    std::optional<double> StackMeasure(PanelMeasure measure) override;
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;
    const char* ClassName() const override { return "CRWFieldPanel"; }
    // A panel has no property of its own.
    void ChangeKindProperty(int32_t, const Variant&) override {}
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>&, int32_t) override {}
    void LoadKindFromXML(const XMLDOMElement&, int32_t, int32_t) override {}

private:
    std::shared_ptr<IDefinitionNode> FindOwnNode();

    std::shared_ptr<CRWFields> fields_;
    std::weak_ptr<CRWPanels> owner_;
    std::string fieldGroupKey_;
};

// The record table's entry of the panel kind: its maker (bound to the table its collection or
// panel list hands out) and the writer and reader of its "eFs".
RWFieldKindEntry PanelKindEntry();

}  // namespace rw
