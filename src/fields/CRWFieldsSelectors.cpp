// The members of CRWFields that make, mirror and remove selectors.
#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/panels/CRWFieldSelector.h"
#include "reportwriting/server/IFieldDefinitions.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

RWStatus CRWFields::AddSelector(double left, double top, double width, double height, int32_t style,
                                int32_t flashStyle, int32_t orientation, int32_t& index, ErrorInfoPtr& errorInfo) {
    const RWStatus known = Trapped("CRWFields", "AddSelector", errorInfo, [&] {
        CRWFieldSelector::RequireKnownFlashStyle(Document(), flashStyle);
        return RWStatus::Done;
    });
    if (known == RWStatus::Failed) return known;
    auto info = NewFieldRequest(static_cast<int32_t>(RWFieldType::Selector), left, top, width, height);
    info.SelectorStyle = style;
    info.SelectorFlashStyle = flashStyle;
    info.SelectorOrientation = orientation;
    return AddField(0, info, XMLDOMElement(), index, errorInfo);
}

// The control node under the container's node, and a control in it; the keys are stored only once
// both are made. A node left without its control goes with the creation's step.
RWStatus CRWFields::AddSelectorToCOMTree(int32_t index, ErrorInfoPtr& errorInfo) {
    auto& manipulator = *RWRequire(Document().DocumentManipulator(false), "manipulator");
    std::string nodeKey;
    RWStatus status = RWStatus::Failed;
    manipulator.ManipAddControlNode(RWRequire(Container(), "field container")->COMKey(), nodeKey, errorInfo, status);
    if (status == RWStatus::Failed) return status;
    std::string controlKey;
    manipulator.ManipAddControl(nodeKey, 1, true, nullptr, {}, std::string(), controlKey, errorInfo, status);
    if (status == RWStatus::Failed) return status;
    data_->SetCOMControlNodeKey(index, nodeKey);
    data_->SetCOMKey(index, controlKey);
    return RWStatus::Done;
}

// The new selector reads its control once; the control goes again, the keys stay: the control is
// made afresh when the document is saved.
RWStatus CRWFields::LoadNewSelector(int32_t index, ErrorInfoPtr& errorInfo) {
    auto& data = *data_;
    const auto selector =
        RWRequire(QueryInterface<CRWFieldSelector>(Storage().GetObject(data.ID(index))), "selector");
    const auto control = RWRequire(selector->GetControlDefinition(), "control of the new selector");
    if (selector->Load(false, control, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    RWStatus status = RWStatus::Failed;
    RWRequire(Document().DocumentManipulator(false), "manipulator")
        ->ManipRemoveControl(data.COMControlNodeKey(index), data.COMKey(index), errorInfo, status);
    return status;
}

void CRWFields::FillNewSelector(int32_t index, const FieldCreateInfo& info) {
    auto& data = *data_;
    constexpr int32_t kMultiselectStyle = 4;
    data.SetSelectorDHTMLStyle(index, info.SelectorStyle);
    data.SetSelectorOrientation(index,
                                CRWFieldSelector::OrientationOnCreation(info.SelectorStyle, info.SelectorOrientation));
    if (info.SelectorStyle == kMultiselectStyle) data.SetSelectorMultiselect(index, true);
    data.SetSelectorFlashStyle(index, info.SelectorFlashStyle);
}

// The control node goes with the control in it.
RWStatus CRWFields::RemoveSelectorViaManipulation(int32_t index, ErrorInfoPtr& errorInfo) {
    const std::string nodeKey = data_->COMControlNodeKey(index);
    if (nodeKey.empty()) return RWStatus::Done;
    RWStatus status = RWStatus::Failed;
    RWRequire(Document().DocumentManipulator(false), "manipulator")
        ->ManipRemoveSubsection(Document(), nodeKey, errorInfo, status);
    return status;
}

}  // namespace rw
