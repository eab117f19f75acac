#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fields/IRWFieldContainer.h"
#include "fields/IRWFieldTitleBar.h"
#include "fields/IRWLastingField.h"
#include "fields/RWFieldKindTable.h"
#include "fields/panels/IRWPanelsContainer.h"
#include "fields/simple/CRWFieldKind.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWPanels;
class CRWSection;

// How a stack's own property is set: the plain kind let (exact comparison), the radius kept in
// 1..20 after the comparison, the title back colour that turns back style 1 into 0, or a title
// gradient that selects back style 2.
enum class RWPanelStackRule { Plain, Radius, BackColor, Gradient };

// Every own property of a panel stack, kept in its field record under its name, as
// (type, name, id, rule).
#define RW_PANEL_STACK_PROPERTIES(X)                        \
    X(int32_t, RoundedCornerRadius, 113, Radius)            \
    X(bool, RoundedCorners, 114, Plain)                     \
    X(bool, RoundedCornersOnTopOnly, 115, Plain)            \
    X(bool, ShowTitleBar, 142, Plain)                       \
    X(std::string, Title, 148, Plain)                       \
    X(int32_t, TitleBackColor, 149, BackColor)              \
    X(int32_t, TitleBackStyle, 150, Plain)                  \
    X(int32_t, TitleBarDisplay, 151, Plain)                 \
    X(int32_t, TitleBorderBottomColor, 152, Plain)          \
    X(int32_t, TitleBorderBottomStyle, 153, Plain)          \
    X(int32_t, TitleBorderLeftColor, 154, Plain)            \
    X(int32_t, TitleBorderLeftStyle, 155, Plain)            \
    X(int32_t, TitleBorderRightColor, 156, Plain)           \
    X(int32_t, TitleBorderRightStyle, 157, Plain)           \
    X(int32_t, TitleBorderTopColor, 158, Plain)             \
    X(int32_t, TitleBorderTopStyle, 159, Plain)             \
    X(bool, TitleFontBold, 160, Plain)                      \
    X(int32_t, TitleFontCharset, 161, Plain)                \
    X(bool, TitleFontItalic, 162, Plain)                    \
    X(std::string, TitleFontName, 163, Plain)               \
    X(int32_t, TitleFontSize, 164, Plain)                   \
    X(bool, TitleFontStrikethru, 165, Plain)                \
    X(bool, TitleFontUnderline, 166, Plain)                 \
    X(int32_t, TitleForeColor, 168, Plain)                  \
    X(int32_t, TitleGradientColor, 169, Gradient)           \
    X(int32_t, TitleGradientVariant, 170, Gradient)         \
    X(double, TitleHeight, 171, Plain)                      \
    X(int32_t, TitleHorizontalAlignment, 172, Plain)        \
    X(int32_t, TitleVerticalAlignment, 173, Plain)          \
    X(int32_t, TransitionDuration, 188, Plain)              \
    X(int32_t, TransitionType, 189, Plain)

// As a field container a stack has no server node of its own for fields: both keys are empty.
// This side keeps that answer apart from the stack's key as a field.
class RWPanelStackContainerSide : public virtual IRWFieldContainer {
public:
    std::string COMFieldGroupKey() final { return {}; }
    std::string COMKey() final { return {}; }
};

// A field that holds an ordered list of panels and shows one of them, the current panel, under a
// title bar. A lasting object: the registry keeps one per stack record, its panel list as its
// child. The fill (back colour and style, gradient) shown is the current panel's.
//
// The own lets raise what fails inside them (5 on a stack that has left the document) and leave
// the record as it was; the fill members raise 9 on a stack without panels.
class CRWFieldPanelStack : public CRWFieldKind,
                           public RWPanelStackContainerSide,
                           public virtual IRWFieldTitleBar,
                           public virtual IRWPanelsContainer,
                           public virtual IRWLastingField {
public:
#define RW_PANEL_STACK_DECLARE(Type, Name, Id, Rule) \
    Type Name();                                     \
    void Set##Name(Type value);
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
    RW_PANEL_STACK_PROPERTIES(RW_PANEL_STACK_DECLARE)
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#undef RW_PANEL_STACK_DECLARE

    // Binds the stack to `row` of `table`. Status 3 with `errorInfo` when the binding fails.
    // Makes no panel list: Load and LoadFromXML do.
    void Construct(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table, int32_t row,
                   ErrorInfoPtr& errorInfo, RWStatus& status);
    // With a node: takes its key, reads its format (the stack defaults when it has none) and its
    // title format (none read when it has none). Then makes and registers a new panel list and
    // loads the panels of the node. Status 3 with `errorInfo` at the first failing step; what
    // earlier steps stored stays.
    RWStatus Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo);
    // Re-makes the panel list from the first "ePs" below the stack's "eF" in load `mode`: undo
    // replay (4) keeps the list's old ID, any other mode takes a new one. Status 3 with
    // `errorInfo`, no list made, for an element without "ePs" or a list that refuses.
    using CRWFieldKind::LoadFromXML;
    RWStatus LoadFromXML(int32_t mode, const XMLDOMElement& element, int32_t what, int32_t except,
                         ErrorInfoPtr& errorInfo);
    // Writes the stack's formatting and title formatting to its node, marks the current panel's
    // node current and saves the panels. Status 3 with `errorInfo` for a stack without a node or
    // without panels, a current panel whose node is not among the stack node's children, or a
    // failing write.
    RWStatus Save(ErrorInfoPtr& errorInfo);
    // The transition types for property 189; for any other id what panel 1 offers (back styles
    // for 3), nothing on a stack without panels.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;
    // 6 clears each panel's contents; any other ends the panel list (0 without touching the
    // registry) and lets it go. The stack's own registry node is its holder's to remove. Never
    // raises.
    void Terminate(TerminateMode mode) override;
    // The panel list; null before Load and after Terminate.
    std::shared_ptr<CRWPanels> Panels() const { return panels_; }
    // The section that holds the stack; null when there is none.
    std::shared_ptr<CRWSection> Section();

    // IRWField: the fill is the current panel's. The lets store the value in the stack's own
    // record (no comparison, no undo, no notification), then set it on the current panel.
    int32_t BackColor() override;
    void SetBackColor(int32_t value) override;
    int32_t BackStyle() override;
    void SetBackStyle(int32_t value) override;
    int32_t GradientColor() override;
    void SetGradientColor(int32_t value) override;
    int32_t GradientVariant() override;
    void SetGradientVariant(int32_t value) override;
    RWFieldType FieldType() override { return RWFieldType::PanelStack; }
    // The fill ids go to the fill lets; the rest as for every kind.
    RWStatus ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo) override;

    // IRWObject
    bool IsFieldContainer() override { return true; }

    // Shared by IRWField, IRWFieldContainer and IRWPanelsContainer: the stack's own record.
    std::string ID() override { return CRWFieldKind::ID(); }
    double Height() override { return CRWFieldKind::Height(); }
    double Left() override { return CRWFieldKind::Left(); }
    double Top() override { return CRWFieldKind::Top(); }
    double Width() override { return CRWFieldKind::Width(); }
    std::shared_ptr<CRWSubsection> Subsection() override { return CRWFieldKind::Subsection(); }

    // IRWFieldContainer: the panels are the stack's fields; there is no field-group node (status
    // 1, `node` null).
    std::shared_ptr<IRWFields> FieldCollection() override;
    RWStatus GetVKBFieldGroupNode(bool create, std::shared_ptr<IDefinitionNode>& node,
                                  ErrorInfoPtr& errorInfo) override;

    // IRWPanelsContainer: the stack's own place, not summed over its containers.
    double GetAbsoluteLeft() override { return Left(); }
    double GetAbsoluteTop() override { return Top(); }
    double GetHeight() override { return Height(); }
    double GetWidth() override { return Width(); }

protected:
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;
    const char* ClassName() const override { return "CRWFieldPanelStack"; }
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) override;
    void LoadKindFromXML(const XMLDOMElement&, int32_t, int32_t) override {}
    // The corners under the formatting group, the title bar only when everything is read. An
    // element without "eS" while a group is asked for raises 13.
    std::vector<std::pair<int32_t, Variant>> ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                             int32_t except) override;

private:
    // The current panel; raises 9 for a stack without panels.
    std::shared_ptr<IRWField> CurrentPanel();
    // Makes and registers a new panel list under the stack (`listID` empty: a new ID).
    RWStatus MakePanels(const std::string& listID, ErrorInfoPtr& errorInfo);
    std::shared_ptr<IDefinitionNode> FindOwnNode();
    // The key of the child of the stack's node that holds the current panel; empty for a stack
    // without panels. Raises 91 when no child holds it.
    std::string CurrentNodeKey(const IDefinitionNode& node);

    std::shared_ptr<CRWPanels> panels_;
};

// The record table's entry of the panel stack kind: its maker, the writer and reader of its
// "ePs" and its definition loader and saver.
RWFieldKindEntry PanelStackKindEntry();

}  // namespace rw
