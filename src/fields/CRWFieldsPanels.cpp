// The members of CRWFields that make, mirror and end panels.
#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWLastingField.h"
#include "fields/RWFieldKindTable.h"
#include "fields/panels/CRWFieldPanel.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

constexpr int32_t kContentTree = 1;

}  // namespace

RWStatus CRWFields::AddPanel(double left, double top, double width, double height, int32_t& index,
                             ErrorInfoPtr& errorInfo) {
    FieldCreateInfo info;
    info.FieldType = static_cast<int32_t>(RWFieldType::Panel);
    info.Left = left;
    info.Top = top;
    info.Width = width;
    info.Height = height;
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddPanelToCOMTree(int32_t index, ErrorInfoPtr& errorInfo) {
    std::string key;
    RWStatus status = RWStatus::Failed;
    RWRequire(Document().DocumentManipulator(false), "manipulator")
        ->ManipAddPanelNode(RWRequire(Container(), "field container")->COMKey(), key, errorInfo, status);
    // LoadPanel finds the panel's node by this key, so it is stored only for a node that was
    // really made.
    if (status == RWStatus::Done) data_->SetCOMKey(index, key);
    return status;
}

RWStatus CRWFields::LoadPanel(int32_t mode, int32_t index, const XMLDOMElement& element, ErrorInfoPtr& errorInfo) {
    auto& data = *data_;
    const auto panel = RWRequire(QueryInterface<CRWFieldPanel>(Storage().GetObject(data.ID(index))), "panel");
    std::shared_ptr<IDefinitionNode> node;
    // An empty key skips the lookup and loads the panel with a null node. A key whose lookup fails
    // ends the method before the panel is touched.
    if (!data.COMKey(index).empty() &&
        RWFindVKBNode(Document(), kContentTree, data.COMKey(index), node, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    return panel->Load(node, errorInfo, CRWFieldPanel::KeptFieldsID(mode, element));
}

// Passes the end of a field on to its object, for lasting kinds only; a row of another kind
// returns before the registry is asked.
void CRWFields::TerminateLasting(TerminateMode mode, int32_t index) {
    if (!IsLastingFieldKind(static_cast<RWFieldType>(data_->FieldType(index)))) return;
    // Only the lookup is trapped, so a field whose object the registry no longer holds is passed
    // over quietly. Terminate runs outside the trap, and what it raises reaches the caller.
    const auto lasting = TrapSilently(std::shared_ptr<IRWLastingField>(), [&] {
        return QueryInterface<IRWLastingField>(Storage().GetObject(data_->ID(index)));
    });
    if (lasting) lasting->Terminate(mode);
}

}  // namespace rw
