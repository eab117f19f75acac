#include "editing/CRWDocumentSelection.h"

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutSelection.h"
#include "formatting/CRWCondFmt.h"
#include "layout/CRWLayout.h"
#include "core/modRWCalls.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

void CRWDocumentSelection::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWDocumentSelection", "Initialize", errorInfo, status, [&] {
        document_ = &document;
        return RWStatus::Done;
    });
}

void CRWDocumentSelection::SetCurrentLayout(const std::shared_ptr<CRWLayout>& layout) {
    if (!layout || (currentLayout_ && currentLayout_->ID() == layout->ID())) return;
    const std::string oldID = currentLayout_ ? currentLayout_->ID() : std::string();
    currentLayout_ = layout;
    ReportAndSwallow("CRWDocumentSelection", "CurrentLayout", 0, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const std::string newID = layout->ID();
        if (const auto& undo = document_->UndoStack(); undo && undo->Recording()) undo->LogCmdSelectLayout(oldID, newID);
        RWCallIgnoringStatus(*RWRequire(document_->Observers(), "observers"), &CRWDocumentObservers::OnSelectLayout,
                             newID);
        return 0;
    });
}

RWSelectionMode CRWDocumentSelection::Mode() {
    return RWRequire(RWRequire(CurrentLayout(), "current layout")->Selection(), "layout selection")->Mode();
}

void CRWDocumentSelection::ExecuteCmdToggleAllCondFormatting(bool flag) {
    if (!document_) throw RWError::MissingObject("document");
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(document_->DocumentManipulator(false), "document manipulator")
        ->ManipHideDocumentThresholds(!flag, errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    // The server now answers the thresholds differently; the next query walks them again.
    RWRequire(document_->CondFmt(), "conditional formatting")->InvalidateCache();
}

void CRWDocumentSelection::Terminate(TerminateMode) {
    currentLayout_.reset();
    document_ = nullptr;
}

}  // namespace rw
