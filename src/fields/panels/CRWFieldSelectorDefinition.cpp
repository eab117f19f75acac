// The selector's life and its exchange with its control definition on the server.
#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "fields/panels/RWLastingFieldMaker.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldSelector";
constexpr int32_t kDesiredElement = 3;
constexpr int32_t kAnyElement = 2;

// The server's action code of each action type, at the type's position.
constexpr int32_t kActionCodes[] = {1, 2, 3};

// The action type of a server code; -1 for a code the selector does not know.
int32_t ActionTypeOf(int32_t code) {
    for (int32_t type = 0; type < static_cast<int32_t>(std::size(kActionCodes)); ++type) {
        if (kActionCodes[type] == code) return type;
    }
    return -1;
}

int32_t ActionCodeOf(int32_t actionType) {
    return actionType >= 0 && actionType < static_cast<int32_t>(std::size(kActionCodes)) ? kActionCodes[actionType]
                                                                                        : kActionCodes[0];
}

}  // namespace

void CRWFieldSelector::Construct(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table, int32_t row,
                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    Initialize(document, table, row, errorInfo, status);
    if (status == RWStatus::Failed) return;
    auto targets = std::make_shared<CRWSelectorTargets>();
    targets->Construct(document, *this, errorInfo, status);
    if (status == RWStatus::Done) targets_ = targets;
}

RWStatus CRWFieldSelector::Load(bool, const std::shared_ptr<ISelectorDefinition>& definition, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        const auto& control = *RWRequire(definition, "control definition");
        const auto& values = *RWRequire(QueryInterface<ISelectorControlValues>(definition), "selector control");
        RWStatus step = RWStatus::Failed;
        Table().LoadFromFormat(RowIndex(), control.FormatByIndex(1), 0, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        auto& table = Table();
        const int32_t row = RowIndex();
        table.SetCOMKey(row, control.Key());
        if (const int32_t actionType = ActionTypeOf(values.ActionCode()); actionType >= 0)
            table.SetSelectorActionType(row, actionType);
        table.SetSelectorAliasForAll(row, values.AliasForAll());
        const auto current = QueryInterface<ISelectorControl>(definition);
        if (current && current->CurrentElementCount() > 0) table.SetSelectorCurrentElement(row, current->CurrentElementKey(1));
        table.SetSelectorShowOptionAll(row, values.ShowAll());
        if (const auto source = values.Source()) table.SetSelectorSourceID(row, source->ID());
        table.SetSelectorUseDesiredElement(row, control.ElementMode() == kDesiredElement);
        RWRequire(targets_, "targets of the selector")
            ->Load(QueryInterface<ISelectorTargetDefinition>(definition), errorInfo, step);
        return step;
    });
    return status;
}

std::shared_ptr<ISelectorDefinition> CRWFieldSelector::GetControlDefinition() {
    return TracedReportAndSwallow(kClass, "GetControlDefinition", std::shared_ptr<ISelectorDefinition>(), [&] {
        std::shared_ptr<IDefinitionNode> node;
        ErrorInfoPtr ignored;
        if (RWFindVKBNode(Document(), server::kTreeContent, COMControlNodeKey(), node, ignored) == RWStatus::Failed ||
            !node) {
            return std::shared_ptr<ISelectorDefinition>();
        }
        const auto controls = QueryInterface<IControlNodeControls>(node);
        const std::string key = CRWFieldKind::COMKey();
        const int32_t count = controls ? controls->ControlCount() : 0;
        for (int32_t position = 1; position <= count; ++position) {
            auto control = controls->ControlItem(position);
            if (control && control->Key() == key) return control;
        }
        return std::shared_ptr<ISelectorDefinition>();
    });
}

RWStatus CRWFieldSelector::Save(ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        auto& document = Document();
        RWStatus step = RWStatus::Failed;
        RWRequire(targets_, "targets of the selector")->Save(errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        const auto definition = RWRequire(GetControlDefinition(), "control definition of the selector");
        const auto format = RWGetNodeFormatByIndex(
            document, RWRequire(QueryInterface<IControlContainerNode>(definition), "formats of the control"), 1);
        Table().SaveToFormat(RowIndex(), format, 0, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        RWRequire(document.DocumentManipulator(false), "manipulator")
            ->ManipFormatControl(document, COMControlNodeKey(), definition->Key(), format, errorInfo, step);
        if (step == RWStatus::Failed) return RWStatus::Failed;
        const auto control = RWRequire(GetControlDefinition(), "control definition of the selector");
        auto& values = *RWRequire(QueryInterface<ISelectorControlValues>(control), "selector control");
        values.SetAliasForAll(SelectorAliasForAll());
        values.SetElementMode(SelectorUseDesiredElement() ? kDesiredElement : kAnyElement);
        values.SetHeight(Height());
        values.SetLeft(Left());
        values.SetName(Name());
        values.SetShowAll(SelectorShowOptionAll());
        values.SetSource(SelectorSource());
        values.SetTop(Top());
        values.SetActionCode(ActionCodeOf(SelectorActionType()));
        values.SetWidth(Width());
        return RWStatus::Done;
    });
    return status;
}

// The registry node is the collection's: it removes it once, whatever the mode.
void CRWFieldSelector::Terminate(TerminateMode mode) {
    if (targets_) targets_->Terminate(mode);
    targets_.reset();
}

// ---- The kind table's entry ----

namespace {

CRWFieldSelector& AsSelector(IRWObject& field) {
    auto* selector = dynamic_cast<CRWFieldSelector*>(&field);
    if (!selector) throw RWError(errors::TypeMismatch, "Not a selector");
    return *selector;
}

std::shared_ptr<IRWObject> MakeSelector(CRWDocument& document, CRWFieldsData& table, int32_t row,
                                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    return MakeLastingField<CRWFieldSelector>(kClass, document, table, row, errorInfo, status);
}

void LoadSelectorDefinition(IRWObject& field, const std::shared_ptr<IDefinitionNode>&,
                            const std::shared_ptr<ISelectorDefinition>& control, ErrorInfoPtr& errorInfo,
                            RWStatus& status) {
    status = Trapped(kClass, "Load", errorInfo, [&] { return AsSelector(field).Load(true, control, errorInfo); });
}

void SaveSelectorDefinition(IRWObject& field, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "Save", errorInfo, [&] { return AsSelector(field).Save(errorInfo); });
}

}  // namespace

RWFieldKindEntry SelectorKindEntry() {
    RWFieldKindEntry entry;
    entry.makeLasting = &MakeSelector;
    entry.writeXML = &WriteSelectorTargetsXML;
    entry.readXML = &ReadSelectorTargetsXML;
    entry.addTarget = &AddRestoredSelectorTarget;
    entry.loadDefinition = &LoadSelectorDefinition;
    entry.saveDefinition = &SaveSelectorDefinition;
    return entry;
}

}  // namespace rw
