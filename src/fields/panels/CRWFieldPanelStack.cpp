/*
 * Implements the panel stack, a field whose content is a list of panels with one of them current.
 * Formatting, title and transition values live in the stack's table record, while the fill is read
 * from the current panel and written to both. Load and LoadFromXML each make the panel list
 * through MakePanels before filling it, and until one of them has run there is no list and no
 * current panel. Save goes the other way: the stack's formats first, then the key of the current
 * panel, then the panels. The functions near the end connect the stack to the field kind table.
 */
#include "fields/panels/CRWFieldPanelStack.h"

#include <algorithm>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStackFace.h"
#include "fields/panels/CRWPanels.h"
#include "fields/panels/RWLastingFieldMaker.h"
#include "fields/simple/RWKindValues.h"
#include "formatting/CRWDefaults.h"
#include "layout/CRWSection.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldPanelStack";
constexpr int32_t kContentTree = 1;
constexpr int32_t kTransitionType = 189;
constexpr int32_t kUndoReplay = 4;
// The ids of BackColor, BackStyle, GradientColor and GradientVariant, in that order.
// ChangeProperty keeps them off the common path because the current panel has to take the value
// first.
constexpr int32_t kFillIds[] = {2, 3, 44, 45};

// Holds the corner radius within 1 to 20: 0 becomes 1 and 25 becomes 20.
int32_t ClampRadius(int32_t value) { return std::clamp(value, 1, 20); }

// The stack's own attributes of "eS": the corners with the formatting, the title bar only when
// everything is read.
constexpr kindvalues::StyleRow kStyleRows[] = {
    {"aRCR", 113, kindvalues::Conversion::Long, true, "5"},
    {"aRC", 114, kindvalues::Conversion::Boolean, true, "False"},
    {"aRCOTO", 115, kindvalues::Conversion::Boolean, true, "False"},
    {"aSTB", 142, kindvalues::Conversion::Boolean, false, "False"},
    {"aTi", 148, kindvalues::Conversion::String, false, ""},
    {"aTiBD", 151, kindvalues::Conversion::Long, false, "0"},
};

}  // namespace

// ---- The record's values ----

#define RW_PANEL_STACK_GET(Type, Name, Id, Rule) \
    Type CRWFieldPanelStack::Name() { return Table().Name(RowIndex()); }
// Expands to one getter per listed property, each reading the stack's row in the table. The name
// in the list must therefore match a getter of CRWFieldsData exactly.
RW_PANEL_STACK_PROPERTIES(RW_PANEL_STACK_GET)
#undef RW_PANEL_STACK_GET

// ---- The lets ----

#define RW_PANEL_STACK_LET_Plain(Type, Name, Id)                                                 \
    void CRWFieldPanelStack::Set##Name(Type value) {                                             \
        ChangeOwn<Type>(Id, &CRWFieldsData::Name, &CRWFieldsData::Set##Name, std::move(value)); \
    }
#define RW_PANEL_STACK_LET_Radius(Type, Name, Id)
#define RW_PANEL_STACK_LET_BackColor(Type, Name, Id)
#define RW_PANEL_STACK_LET_Gradient(Type, Name, Id)
#define RW_PANEL_STACK_LET(Type, Name, Id, Rule) RW_PANEL_STACK_LET_##Rule(Type, Name, Id)
RW_PANEL_STACK_PROPERTIES(RW_PANEL_STACK_LET)
#undef RW_PANEL_STACK_LET
#undef RW_PANEL_STACK_LET_Gradient
#undef RW_PANEL_STACK_LET_BackColor
#undef RW_PANEL_STACK_LET_Radius
#undef RW_PANEL_STACK_LET_Plain

// Compared before it is clamped: 25 over a stored 20 stores 20 again and still logs.
void CRWFieldPanelStack::SetRoundedCornerRadius(int32_t value) {
    CRWField::Rule<int32_t> rule;
    // The clamp is handed over as a rule and not applied to the argument, since clamping 25 here
    // would make it equal to a stored 20 before the comparison.
    rule.adjust = ClampRadius;
    Common().Change(113, &CRWFieldsData::RoundedCornerRadius, &CRWFieldsData::SetRoundedCornerRadius, value, rule);
}

// This let, the radius and the two title gradient lets are written by hand because their rules
// expand to nothing in the macro above. A property given one of those rules needs its own
// definition here.
void CRWFieldPanelStack::SetTitleBackColor(int32_t value) { ChangeTitleBackColor(value); }

void CRWFieldPanelStack::SetTitleGradientColor(int32_t value) {
    ChangeTitleGradient(169, &CRWFieldsData::TitleGradientColor, &CRWFieldsData::SetTitleGradientColor, value);
}

void CRWFieldPanelStack::SetTitleGradientVariant(int32_t value) {
    // Checked before the change starts, so a refused variant leaves the record as it was.
    RWRequireGradientVariant(value);
    ChangeTitleGradient(170, &CRWFieldsData::TitleGradientVariant, &CRWFieldsData::SetTitleGradientVariant, value);
}

// ---- The fill, the current panel's ----

std::shared_ptr<IRWField> CRWFieldPanelStack::CurrentPanel() {
    // The list is null before loading and after Terminate, and a loaded list may have no current
    // panel. Both cases raise error 9, so the fill properties fail on an empty stack instead of
    // answering a default.
    const auto current = panels_ ? panels_->Current() : nullptr;
    if (!current) throw RWError(errors::SubscriptOutOfRange, "The panel stack has no panels");
    return current;
}

// The stack's own copy goes in only once the current panel has taken the value, so a value the
// panel refuses leaves the stack as it was too.
#define RW_PANEL_STACK_FILL(Name)                                                 \
    int32_t CRWFieldPanelStack::Name() { return CurrentPanel()->Name(); }         \
    void CRWFieldPanelStack::Set##Name(int32_t value) {                           \
        CurrentPanel()->Set##Name(value);                                         \
        Table().Set##Name(RowIndex(), value);                                     \
    }
// The getters answer from the current panel and not from the copy in the stack's record, so their
// result can change when another panel becomes current.
RW_PANEL_STACK_FILL(BackColor)
RW_PANEL_STACK_FILL(BackStyle)
RW_PANEL_STACK_FILL(GradientColor)
RW_PANEL_STACK_FILL(GradientVariant)
#undef RW_PANEL_STACK_FILL

RWStatus CRWFieldPanelStack::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo) {
    // Ids outside the four fill properties take the ordinary route of the base class, which is
    // also where the stack's own properties are handled.
    if (std::find(std::begin(kFillIds), std::end(kFillIds), propertyId) == std::end(kFillIds))
        return CRWFieldKind::ChangeProperty(propertyId, value, errorInfo);
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "IRWField_ChangeProperty", errorInfo, status, [&] {
        // An unsupported property is a success that changes nothing. Testing it first also means
        // that such a call neither converts the value nor needs a current panel.
        if (!Supports(propertyId)) return RWStatus::Done;
        const int32_t fill = value.ToLong();
        // Only ids from `kFillIds` arrive here, so the default branch stands for 45. An id added
        // to that list needs a case of its own, or it would set the gradient variant.
        switch (propertyId) {
            case 2: SetBackColor(fill); break;
            case 3: SetBackStyle(fill); break;
            case 44: SetGradientColor(fill); break;
            default: SetGradientVariant(fill); break;
        }
        return RWStatus::Done;
    });
    return status;
}

// ---- Property changes by id ----

void CRWFieldPanelStack::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
// Each listed property becomes a case that converts the value to the property's type and calls its
// let, so rules such as the radius clamp apply here too. An id that is not listed is ignored.
#define RW_PANEL_STACK_CASE(Type, Name, Id, Rule) \
    case Id: Set##Name(kindvalues::As<Type>(value)); break;
        RW_PANEL_STACK_PROPERTIES(RW_PANEL_STACK_CASE)
#undef RW_PANEL_STACK_CASE
        default: break;
    }
}

void CRWFieldPanelStack::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    Variant value;
    // Title bar, title and transition are read in modes 0 and 1 only; the corners below are read
    // in every mode. A value the format does not hold leaves the record's value alone.
    if (mode == 0 || mode == 1) {
        const auto view = RWGetPropertySet(format, "FormattingView");
        if (RWGetPropertyValue(view, "ShowTitleBar", value)) SetShowTitleBar(value.ToBool());
        if (RWGetPropertyValue(view, "Title", value)) SetTitle(value.ToString());
        if (RWGetPropertyValue(view, "TitleBarDisplay", value)) SetTitleBarDisplay(value.ToLong());
        const auto transitions = RWGetPropertySet(format, "FormattingTransitions");
        // `value` only shows that the format holds a duration; the duration itself is worked out
        // by the helper from the whole format. The transition type below is handled the same way.
        if (RWGetPropertyValue(transitions, "Duration", value)) SetTransitionDuration(RWLoadTransitionDuration(format));
        if (RWGetPropertyValue(transitions, "Transition", value)) SetTransitionType(RWLoadTransitionType(format));
    }
    const auto appearance = RWGetPropertySet(format, "FormattingAppearance");
    if (RWGetPropertyValue(appearance, "HasRoundedCorners", value)) SetRoundedCorners(value.ToBool());
    // The format has no flag of this name, so it is derived from the bottom left radius: 0 gives
    // true, 5 gives false.
    if (RWGetPropertyValue(appearance, "BottomLeftCornerRadius", value))
        SetRoundedCornersOnTopOnly(value.ToLong() == 0);
    // The top left radius stands for the stack's single radius. It passes through the let, so a 0
    // in the format is stored as 1.
    if (RWGetPropertyValue(appearance, "TopLeftCornerRadius", value)) SetRoundedCornerRadius(value.ToLong());
}

std::vector<std::pair<int32_t, Variant>> CRWFieldPanelStack::ConvertKindXML(const XMLDOMElement& element,
                                                                            int32_t what, int32_t except) {
    constexpr int32_t kEverything = -1;
    constexpr int32_t kFormatting = 4;
    // Formatting is asked for when bit 4 is in `what` and not in `except`: 6 with 0 asks for it, 6
    // with 4 does not. With -1 the answer is yes even when `except` contains 4.
    const bool asked = what == kEverything || ((what & kFormatting) != 0 && (except & kFormatting) == 0);
    // A missing "eS" is an error only when formatting is asked for; otherwise the element may come
    // without it.
    if (asked && (element.IsNull() || element.FirstElementByTagName("eS").IsNull()))
        throw RWError(errors::TypeMismatch, "The panel stack's element has no style");
    // The converted values are only collected and returned here; nothing is written to the record.
    std::vector<std::pair<int32_t, Variant>> values;
    kindvalues::ConvertStyleRows(element, kStyleRows, what, except, values);
    return values;
}

// ---- Lifecycle ----

void CRWFieldPanelStack::Construct(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table, int32_t row,
                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Only the binding to the row is made. The panel list stays null until Load or LoadFromXML
    // makes it.
    Initialize(document, table, row, errorInfo, status);
}

RWStatus CRWFieldPanelStack::MakePanels(const std::string& listID, ErrorInfoPtr& errorInfo) {
    auto& document = Document();
    auto panels = std::make_shared<CRWPanels>();
    RWStatus step = RWStatus::Failed;
    panels->Construct(document, listID, errorInfo, step);
    if (step == RWStatus::Failed) return RWStatus::Failed;
    // Registering the list under the stack's ID gives the panels a list as their registry parent,
    // which is how CRWFieldPanel::Load recognises that it lies in a stack.
    RWRequire(document.Storage(), "registry")->Add1(panels, ID(), errorInfo, step);
    if (step == RWStatus::Failed) return RWStatus::Failed;
    // Kept only after both steps have succeeded, so a refused list is not one that Terminate would
    // later end.
    panels_ = panels;
    return RWStatus::Done;
}

RWStatus CRWFieldPanelStack::Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        auto& document = Document();
        RWStatus step = RWStatus::Failed;
        if (node) {
            SetCOMKey(node->NodeKey());
            std::shared_ptr<IFormatObject> format = node->Format();
            // A node without a format is read with the document's defaults for a panel stack.
            if (!format) {
                RWRequire(document.Defaults(), "defaults")
                    ->GetFieldDefaults(static_cast<int32_t>(RWFieldType::PanelStack), format, errorInfo, step);
                if (step == RWStatus::Failed) return RWStatus::Failed;
            }
            Table().LoadFromFormat(RowIndex(), format, 0, errorInfo, step);
            if (step == RWStatus::Failed) return RWStatus::Failed;
            // A node without a title format keeps the title values the record has.
            const auto numbered = QueryInterface<IControlContainerNode>(node);
            // The title format has number 2 on the node, the same number Save writes it under. A
            // node that offers no numbered formats is passed over without an error.
            if (const auto title = numbered ? numbered->FormatByIndex(2) : nullptr) {
                Table().LoadFromFormatTitle(RowIndex(), title, 0, errorInfo, step);
                if (step == RWStatus::Failed) return RWStatus::Failed;
            }
        }
        // The list is made even without a node, so a new stack has an empty list to which panels
        // can be added. It comes after the formatting, so a failure there makes no list.
        if (MakePanels(std::string(), errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        return node ? panels_->Load(node, errorInfo) : RWStatus::Done;
    });
    return status;
}

RWStatus CRWFieldPanelStack::LoadFromXML(int32_t mode, const XMLDOMElement& element, int32_t, int32_t,
                                         ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "LoadFromXML", errorInfo, [&] {
        const XMLDOMElement list = element.IsNull() ? XMLDOMElement() : element.FirstElementByTagName("ePs");
        // Unlike a panel, which may come without its fields element, a stack must have "ePs";
        // without it the load fails before a list is made.
        if (list.IsNull()) throw RWError::MissingObject("panels element of the panel stack");
        // Only undo replay keeps the list's recorded ID. In the other modes an empty ID is passed,
        // even when the element carries one.
        const std::string listID = mode == kUndoReplay ? list.GetAttribute("aID").value_or("") : std::string();
        if (MakePanels(listID, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        return panels_->LoadFromXML(mode, list, errorInfo);
    });
}

std::shared_ptr<IDefinitionNode> CRWFieldPanelStack::FindOwnNode() {
    std::shared_ptr<IDefinitionNode> node;
    // The lookup's error information is not passed on; the caller sees a missing-object error
    // whether the lookup failed or found nothing.
    ErrorInfoPtr ignored;
    if (RWFindVKBNode(Document(), kContentTree, CRWFieldKind::COMKey(), node, ignored) == RWStatus::Failed || !node)
        throw RWError::MissingObject("server node of the panel stack");
    return node;
}

std::string CRWFieldPanelStack::CurrentNodeKey(const IDefinitionNode& node) {
    // A stack whose last panel was removed, or that came without panels, has no current panel:
    // its node names none rather than the save failing.
    const auto current = RWRequire(panels_, "panels of the stack")->Current();
    if (!current) return {};
    const std::string currentKey = current->AsIRWField().COMKey();
    // The current panel's node has to be a direct child of the stack's node. Checking this before
    // the key is handed back keeps Save from naming a node the stack does not contain.
    auto child = node.FirstChild();
    while (child && child->NodeKey() != currentKey) child = child->NextSibling();
    if (!child) throw RWError::MissingObject("server node of the current panel");
    return currentKey;
}

RWStatus CRWFieldPanelStack::Save(ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        auto& document = Document();
        const auto node = FindOwnNode();
        // Both formats are written by number, 1 for the stack and 2 for the title, so a node
        // without numbered formats fails here before anything is written.
        const auto numbered = RWRequire(QueryInterface<IControlContainerNode>(node), "numbered formats of the node");
        RWStatus step = RWStatus::Failed;
        Table().SaveToFormat(RowIndex(), RWGetNodeFormatByIndex(document, numbered, 1), 0, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        Table().SaveToFormatTitle(RowIndex(), RWGetNodeFormatByIndex(document, numbered, 2), errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        // The key is worked out before the setter runs, so an error in finding the current panel's
        // node leaves the node's former current key in place. The formats have been written by
        // then.
        RWRequire(QueryInterface<IPanelStackNode>(node), "panel stack node")->SetCurrentNodeKey(CurrentNodeKey(*node));
        // The list needs no test of its own, since CurrentNodeKey has already raised if it was
        // null.
        return panels_->Save(errorInfo);
    });
    return status;
}

void CRWFieldPanelStack::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    ReportAndSwallow(kClass, "QuerySupportedValues", 0, [&] {
        if (propertyId == kTransitionType) {
            // The values are added in the order they are offered, which is not numerical, so
            // sorting them would change what the caller sees.
            AddLongs(collection, {0, 1, 4, 10, 3, 2, 5, 6, 8, 9, 7, 11});
        } else if (const auto first = panels_ ? panels_->ItemByIndex(1) : nullptr) {
            // The first panel answers for the stack, and a panel answers for property 3 alone, so
            // other ids add nothing. A stack without panels adds nothing either.
            first->QuerySupportedValues(propertyId, collection);
        }
        return 0;
    });
}

void CRWFieldPanelStack::Terminate(TerminateMode mode) {
    if (panels_) panels_->Terminate(mode);
    // Clearing the contents keeps the list object, so the stack can be filled again; the other
    // modes let go of it as well.
    if (mode == TerminateMode::ContentsOnly) return;
    panels_.reset();
}

std::shared_ptr<CRWSection> CRWFieldPanelStack::Section() {
    return QueryInterface<CRWSection>(
        RWRequire(Document().Storage(), "registry")->GetAncestor(ID(), RWObjectType::Section));
}

// The panel list doubles as the stack's field collection, so code that walks containers meets the
// panels as its fields. It is null until the list has been made.
std::shared_ptr<IRWFields> CRWFieldPanelStack::FieldCollection() { return panels_; }

RWStatus CRWFieldPanelStack::GetVKBFieldGroupNode(bool, std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr&) {
    // A stack has no field group of its own, so `create` is ignored and the call succeeds with a
    // null node. Callers have to test the node as well as the status.
    node = nullptr;
    return RWStatus::Done;
}

std::shared_ptr<CRWFieldKindFace> CRWFieldPanelStack::MakeFace() {
    return std::make_shared<CRWFieldPanelStackFace>(std::dynamic_pointer_cast<CRWFieldPanelStack>(Self()));
}

// ---- The kind table's entry ----

namespace {

CRWFieldPanelStack& AsStack(IRWObject& field) {
    auto* stack = dynamic_cast<CRWFieldPanelStack*>(&field);
    // Raised inside the callers' traps, so an object of another kind comes back as a failed
    // status.
    if (!stack) throw RWError(errors::TypeMismatch, "Not a panel stack");
    return *stack;
}

std::shared_ptr<IRWObject> MakeStack(CRWDocument& document, CRWFieldsData& table, int32_t row,
                                     ErrorInfoPtr& errorInfo, RWStatus& status) {
    return MakeLastingField<CRWFieldPanelStack>(kClass, document, table, row, errorInfo, status);
}

void WriteStackXML(IRWObject& field, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "SaveToXML", errorInfo, [&] {
        // The list writes itself; a stack whose list has not been made fails here instead of
        // writing an empty element.
        return RWRequire(AsStack(field).Panels(), "panels of the stack")->SaveToXML(buffer, errorInfo);
    });
}

void ReadStackXML(IRWObject& field, int32_t mode, const XMLDOMElement& element, int32_t what, int32_t except,
                  ErrorInfoPtr& errorInfo, RWStatus& status) {
    // The trap is there for the cast, since the stack's LoadFromXML traps its own errors.
    status = Trapped(kClass, "LoadFromXML", errorInfo,
                     [&] { return AsStack(field).LoadFromXML(mode, element, what, except, errorInfo); });
}

void LoadStackDefinition(IRWObject& field, const std::shared_ptr<IDefinitionNode>& node,
                         const std::shared_ptr<ISelectorDefinition>&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    // The selector definition plays no part in a stack, so only the node is passed on.
    status = Trapped(kClass, "Load", errorInfo, [&] { return AsStack(field).Load(node, errorInfo); });
}

void SaveStackDefinition(IRWObject& field, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Save", errorInfo, [&] { return AsStack(field).Save(errorInfo); });
}

}  // namespace

RWFieldKindEntry PanelStackKindEntry() {
    RWFieldKindEntry entry;
    // The entry holds plain function pointers, so the functions that receive a field get it as a
    // general object and cast it themselves.
    entry.makeLasting = &MakeStack;
    entry.writeXML = &WriteStackXML;
    entry.readXML = &ReadStackXML;
    entry.loadDefinition = &LoadStackDefinition;
    entry.saveDefinition = &SaveStackDefinition;
    return entry;
}

}  // namespace rw
