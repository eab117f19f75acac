// The members of CRWFields that make and mirror panel stacks.
#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

namespace {

constexpr int32_t kContentTree = 1;

}  // namespace

// Mode 0 with an empty element asks AddField for a brand-new stack, not for one re-made from XML.
RWStatus CRWFields::AddPanelStack(double left, double top, double width, double height, int32_t& index,
                                  ErrorInfoPtr& errorInfo) {
    auto info = NewFieldRequest(static_cast<int32_t>(RWFieldType::PanelStack), left, top, width, height);
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

RWStatus CRWFields::AddPanelStackToCOMTree(int32_t index, ErrorInfoPtr& errorInfo) {
    std::string key;
    RWStatus status = RWStatus::Failed;
    RWRequire(Document().DocumentManipulator(false), "manipulator")
        ->ManipAddPanelStackNode(RWRequire(Container(), "field container")->COMKey(), key, errorInfo, status);
    // The row gets its key only once the node is made, so a failure leaves the record's key as it
    // was.
    if (status == RWStatus::Done) data_->SetCOMKey(index, key);
    return status;
}

// A stack re-made from its element gets its panel list from the element instead.
RWStatus CRWFields::LoadNewPanelStack(int32_t index, ErrorInfoPtr& errorInfo) {
    auto& data = *data_;
    const auto stack = RWRequire(QueryInterface<CRWFieldPanelStack>(Storage().GetObject(data.ID(index))),
                                 "panel stack");
    std::shared_ptr<IDefinitionNode> node;
    // A stack without a key has no node to look up: Load then gets a null node, and the method
    // ends after it without reading a title.
    if (!data.COMKey(index).empty() &&
        RWFindVKBNode(Document(), kContentTree, data.COMKey(index), node, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    if (stack->Load(node, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    if (!node) return RWStatus::Done;
    RWStatus title = RWStatus::Failed;
    data.LoadFromFormatTitle(index, nullptr, 0, errorInfo, title);
    return title;
}

// A failure here is raised as an exception, since the method has no status to return it in.
void CRWFields::AddFirstPanel(int32_t index) {
    const auto stack = RWRequire(QueryInterface<CRWFieldPanelStack>(Storage().GetObject(data_->ID(index))),
                                 "panel stack");
    const auto panels = RWRequire(stack->Panels(), "panels of the stack");
    std::shared_ptr<CRWFieldPanel> panel;
    ErrorInfoPtr errorInfo;
    // Positions count from 1, and the second call runs only when the first succeeded, so
    // ItemByIndex(1) finds the panel just inserted and makes it the current one.
    if (panels->Insert(1, panel, errorInfo) == RWStatus::Failed ||
        panels->SetCurrent(panels->ItemByIndex(1), errorInfo) == RWStatus::Failed)
        RWRaiseError(errorInfo);
}

}  // namespace rw
