/*
 * Implements the panel, a field that holds other fields and may lie in a panel stack. Load looks
 * at the registry parent first and keeps a weak link to the stack's list; from then on the
 * measures, the lets, Move and Resize use that link to tell whether the stack or the panel's own
 * record decides. Load also makes and registers the field collection that reading, writing, saving
 * and the stacking order work on, so it has to run before them. The functions near the end fit the
 * panel into the field kind table and turn raised errors into a status with error information.
 */
#include "fields/panels/CRWFieldPanel.h"

#include "fields/RWFieldGroupKey.h"
#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldPanelFace.h"
#include "fields/panels/CRWPanels.h"
#include "fields/panels/RWLastingFieldMaker.h"
#include "layout/CRWSection.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldPanel";
constexpr int32_t kBackStyle = 3;
constexpr int32_t kFieldGroupNode = 4;
constexpr int32_t kContentTree = 1;

// What a panel answers while it lies in a stack; a measure without a list member answers 0.
using ListMeasure = double (CRWPanels::*)();
// A null `answer` is not the same as a missing rule: with a null answer the measure is 0 in a
// stack, while without a rule the panel falls back to its own record.
struct StackRule {
    PanelMeasure measure;
    ListMeasure answer;
};
constexpr StackRule kStackRules[] = {
    {PanelMeasure::Left, nullptr},
    {PanelMeasure::Top, nullptr},
    {PanelMeasure::Height, &CRWPanels::ContainerHeight},
    {PanelMeasure::Width, &CRWPanels::ContainerWidth},
    {PanelMeasure::BorderBottomStyle, nullptr},
};

}  // namespace

void CRWFieldPanel::Construct(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table, int32_t row,
                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    Initialize(document, table, row, errorInfo, status);
}

std::optional<double> CRWFieldPanel::StackMeasure(PanelMeasure measure) {
    // Taking the shared pointer once keeps the list alive until the member call below has
    // returned. An empty result sends the caller to the ordinary field value, and it arises both
    // outside a stack and for a measure without a rule.
    const auto list = OwningList();
    if (!list) return std::nullopt;
    for (const StackRule& rule : kStackRules) {
        // In a stack Left gives 0.0 through its null member, while Height calls ContainerHeight on
        // the list: if that returns 300, the panel answers 300 even when its record holds 120.
        if (rule.measure == measure) return rule.answer ? ((*list).*rule.answer)() : 0.0;
    }
    return std::nullopt;
}

double CRWFieldPanel::Height() {
    if (const auto measure = StackMeasure(PanelMeasure::Height)) return *measure;
    return CRWFieldKind::Height();
}

double CRWFieldPanel::Width() {
    if (const auto measure = StackMeasure(PanelMeasure::Width)) return *measure;
    return CRWFieldKind::Width();
}

int32_t CRWFieldPanel::BorderBottomStyle() {
    // Inside a stack this is 0 whatever style the record holds. The cast only brings the double
    // shared by all measures back to the type of the property.
    if (const auto measure = StackMeasure(PanelMeasure::BorderBottomStyle)) return static_cast<int32_t>(*measure);
    return CRWFieldKind::BorderBottomStyle();
}

// In a stack the stack decides the geometry: the lets, Move and Resize change nothing.
void CRWFieldPanel::SetLeft(double value) {
    if (!IsStackElement()) CRWFieldKind::SetLeft(value);
}
void CRWFieldPanel::SetTop(double value) {
    if (!IsStackElement()) CRWFieldKind::SetTop(value);
}
void CRWFieldPanel::SetHeight(double value) {
    // The value is dropped without an error in a stack: after SetHeight(50) Height still answers
    // the list's ContainerHeight, and the record keeps the height it had.
    if (!IsStackElement()) CRWFieldKind::SetHeight(value);
}
void CRWFieldPanel::SetWidth(double value) {
    if (!IsStackElement()) CRWFieldKind::SetWidth(value);
}
void CRWFieldPanel::Move(double left, double top) {
    if (!IsStackElement()) CRWFieldKind::Move(left, top);
}
void CRWFieldPanel::Resize(double width, double height) {
    if (!IsStackElement()) CRWFieldKind::Resize(width, height);
}

void CRWFieldPanel::GetAbsolutePosition(double& left, double& top) {
    if (const auto list = OwningList()) {
        // Both coordinates come from the list, so the panels of one stack share a single position
        // and their own records play no part in it.
        left = list->ContainerAbsoluteLeft();
        top = list->ContainerAbsoluteTop();
        return;
    }
    CRWFieldKind::GetAbsolutePosition(left, top);
}

std::string CRWFieldPanel::KeptFieldsID(int32_t mode, const XMLDOMElement& element) {
    constexpr int32_t kUndoReplay = 4;
    // Modes other than 4 give an empty ID, as do a null element, one without "eFs" and an "eFs"
    // without "aID". Load passes the result on to the collection it makes.
    if (mode != kUndoReplay || element.IsNull()) return {};
    const XMLDOMElement own = element.FirstElementByTagName("eFs");
    return own.IsNull() ? std::string() : own.GetAttribute("aID").value_or("");
}

RWStatus CRWFieldPanel::Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo,
                             const std::string& fieldsID) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        auto& document = Document();
        auto& storage = *RWRequire(document.Storage(), "registry");
        const auto parent = storage.GetParent(ID());
        // This has to precede the formatting, because IsStackElement below depends on it. A parent
        // of another type, or no parent, clears the link and leaves the panel an ordinary field.
        owner_ = parent && parent->ObjectType() == RWObjectType::Panels ? QueryInterface<CRWPanels>(parent) : nullptr;
        if (node) {
            SetCOMKey(node->NodeKey());
            auto format = node->Format();
            if (!format) format = RWGetNodeFormat(document, node);
            // The status starts as Failed, so a step that returns without setting it counts as a
            // failure instead of letting the load go on.
            RWStatus read = RWStatus::Failed;
            Table().LoadFromFormat(RowIndex(), format, 0, errorInfo, read);
            if (read == RWStatus::Failed) return RWStatus::Failed;
            // Outside a stack the panel is an ordinary field with a size of its own.
            if (!IsStackElement()) Table().LoadSizeFromFormat(RowIndex(), format);
        }
        auto fields = std::make_shared<CRWFields>();
        RWStatus step = RWStatus::Failed;
        fields->Construct(document, fieldsID, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        // Kept only once registered: a key taken by another object must not make this panel's
        // Terminate end that object.
        storage.Add1(fields, ID(), errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        fields_ = fields;
        // The fields are read only after the collection is registered and kept. If reading fails
        // the panel still holds the collection, so Terminate can end it.
        if (node) fields->Data()->LoadSubsectionFields(node, errorInfo, step);
        return step;
    });
    return status;
}

std::shared_ptr<IDefinitionNode> CRWFieldPanel::FindOwnNode() {
    std::shared_ptr<IDefinitionNode> node;
    // The lookup's own error information is dropped. A failed lookup and an absent node both end
    // in the same missing-object error, which Save and GetVKBFieldGroupNode turn into a failed
    // status.
    ErrorInfoPtr ignored;
    if (RWFindVKBNode(Document(), kContentTree, COMKey(), node, ignored) == RWStatus::Failed || !node)
        throw RWError::MissingObject("server node of the panel");
    return node;
}

RWStatus CRWFieldPanel::Save(ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        // The node is looked up first, so a panel without one fails before anything is written.
        const auto format = RWGetNodeFormat(Document(), FindOwnNode());
        RWStatus step = RWStatus::Failed;
        Table().SaveToFormat(RowIndex(), format, 0, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        // This mirrors Load, which reads no size in a stack either.
        if (!IsStackElement()) Table().SaveSizeToFormat(RowIndex(), format);
        // The formatting is already in the node at this point, and a failure among the fields does
        // not take it back.
        RWRequire(RWRequire(fields_, "fields of the panel")->Data(), "field records")->SaveSubsectionFields(errorInfo, step);
        return step;
    });
    return status;
}

RWStatus CRWFieldPanel::LoadFromXML(int32_t mode, const XMLDOMElement& element, int32_t, int32_t,
                                    ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "LoadFromXML", errorInfo, [&] {
        // The panel's own list comes before those of nested panels.
        const XMLDOMElement own = element.FirstElementByTagName("eFs");
        // Tested before the collection is required, so an element without fields succeeds even on
        // a panel whose collection has not been made yet.
        if (own.IsNull()) return RWStatus::Done;
        RWStatus status = RWStatus::Failed;
        RWRequire(fields_, "fields of the panel")->LoadFromXML(mode, own, errorInfo, status);
        return status;
    });
}

void CRWFieldPanel::Terminate(TerminateMode mode) {
    // The trap encloses only the collection's end, so an error there is reported and the links
    // below are still released.
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (fields_) fields_->Terminate(mode);
        return 0;
    });
    // With ContentsOnly the panel stays in use: it keeps its emptied collection and its tie to the
    // stack.
    if (mode == TerminateMode::ContentsOnly) return;
    fields_.reset();
    owner_.reset();
}

RWStatus CRWFieldPanel::GetFieldContainerIterator(std::shared_ptr<CRWFieldContainerIterator>& iterator,
                                                  ErrorInfoPtr& errorInfo) {
    return Trapped(kClass, "GetFieldContainerIterator", errorInfo, [&] {
        auto made = std::make_shared<CRWFieldContainerIterator>();
        RWStatus status = RWStatus::Failed;
        made->Initialize(Document(), std::dynamic_pointer_cast<IRWFieldContainer>(Self()), errorInfo, status);
        // The caller's pointer changes only on Done; after another status it still holds what it
        // held before.
        if (status == RWStatus::Done) iterator = std::move(made);
        return status;
    });
}

void CRWFieldPanel::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    ReportAndSwallow(kClass, "QuerySupportedValues", 0, [&] {
        if (propertyId == kBackStyle) CRWFieldKind::QuerySupportedValues(propertyId, collection);
        return 0;
    });
}

std::shared_ptr<IRWField> CRWFieldPanel::ZOrderItem(int32_t index) {
    const auto fields = RWRequire(fields_, "fields of the panel");
    // The stacking order lives in the registry, which maps the place under the collection's ID to
    // the ID of a child. An empty ID means there is no such place.
    const std::string key = RWRequire(Document().Storage(), "registry")->GetChildIDByIndex(fields->ID(), index);
    if (key.empty()) throw RWError(errors::SubscriptOutOfRange, "No field at place " + std::to_string(index));
    return fields->ItemByID(key);
}

std::shared_ptr<CRWSection> CRWFieldPanel::Section() {
    return QueryInterface<CRWSection>(
        RWRequire(Document().Storage(), "registry")->GetAncestor(ID(), RWObjectType::Section));
}

std::string CRWFieldPanel::COMFieldGroupKey() {
    if (fieldGroupKey_.empty()) {
        std::shared_ptr<IDefinitionNode> node;
        ErrorInfoPtr ignored;
        // The node is not needed here; the call is made because it fills `fieldGroupKey_` on the
        // way. After a failure the key is still empty, so the next call tries again.
        GetVKBFieldGroupNode(true, node, ignored);
    }
    return fieldGroupKey_;
}

std::shared_ptr<IRWFields> CRWFieldPanel::FieldCollection() { return fields_; }

RWStatus CRWFieldPanel::GetVKBFieldGroupNode(bool create, std::shared_ptr<IDefinitionNode>& node,
                                             ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "IRWFieldContainer_GetVKBFieldGroupNode", errorInfo, status, [&] {
        node = nullptr;
        const auto own = FindOwnNode();
        for (auto child = own->FirstChild(); child; child = child->NextSibling()) {
            if (child->NodeType() != kFieldGroupNode) continue;
            // The first child of the right type wins, and the kept key is brought in line with it
            // even if another one was held.
            node = child;
            fieldGroupKey_ = child->NodeKey();
            return RWStatus::Done;
        }
        // Finding none counts as success with a null node, so a caller that passes false must test
        // the node and not just the status.
        if (!create) return RWStatus::Done;
        auto& document = Document();
        std::string key;
        RWStatus added = RWStatus::Failed;
        RWRequire(document.DocumentManipulator(false), "manipulator")
            ->ManipAddFieldGroup(document, COMKey(), key, errorInfo, added);
        if (added == RWStatus::Failed) return RWStatus::Failed;
        // Stored before the new node is looked up, so COMFieldGroupKey can still answer with the
        // added node's key when that lookup fails.
        fieldGroupKey_ = key;
        RWForgetFieldGroupOnTakeBack(document, ID(), key);
        return RWFindVKBNode(document, kContentTree, key, node, errorInfo);
    });
    return status;
}

namespace {

std::shared_ptr<IRWObject> MakePanel(CRWDocument& document, CRWFieldsData& table, int32_t row, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    return MakeLastingField<CRWFieldPanel>(kClass, document, table, row, errorInfo, status);
}

CRWFieldPanel& AsPanel(IRWObject& field) {
    auto* panel = dynamic_cast<CRWFieldPanel*>(&field);
    // The callers cast inside their own trap, so an object of another kind ends as a failed status
    // with error information.
    if (!panel) throw RWError(errors::TypeMismatch, "Not a panel");
    return *panel;
}

void WritePanelXML(IRWObject& field, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "SaveToXML", errorInfo, [&] {
        RWStatus written = RWStatus::Failed;
        RWRequire(AsPanel(field).Fields(), "fields of the panel")->SaveToXML(buffer, errorInfo, written);
        return written;
    });
}

void ReadPanelXML(IRWObject& field, int32_t mode, const XMLDOMElement& element, int32_t what, int32_t except,
                  ErrorInfoPtr& errorInfo, RWStatus& status) {
    // The call with five arguments picks the panel's own overload, which returns the status; the
    // masks travel along although that overload ignores them.
    status = Trapped(kClass, "LoadFromXML", errorInfo,
                     [&] { return AsPanel(field).LoadFromXML(mode, element, what, except, errorInfo); });
}

void LoadPanelDefinition(IRWObject& field, const std::shared_ptr<IDefinitionNode>& node,
                         const std::shared_ptr<ISelectorDefinition>&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    // A panel has no use for the selector definition. No collection ID is passed either, so the
    // collection takes a new one.
    status = Trapped(kClass, "Load", errorInfo, [&] { return AsPanel(field).Load(node, errorInfo); });
}

void SavePanelDefinition(IRWObject& field, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Save", errorInfo, [&] { return AsPanel(field).Save(errorInfo); });
}

}  // namespace

RWFieldKindEntry PanelKindEntry() {
    RWFieldKindEntry entry;
    entry.makeLasting = &MakePanel;
    entry.writeXML = &WritePanelXML;
    entry.readXML = &ReadPanelXML;
    entry.loadDefinition = &LoadPanelDefinition;
    entry.saveDefinition = &SavePanelDefinition;
    return entry;
}

std::shared_ptr<CRWFieldKindFace> CRWFieldPanel::MakeFace() {
    // Self supplies the shared pointer the object is already owned by, so the face does not start
    // a second ownership of the same panel.
    return std::make_shared<CRWFieldPanelFace>(std::dynamic_pointer_cast<CRWFieldPanel>(Self()));
}

}  // namespace rw
